// The text file reader of the event list file: line ends, the runtime's integer reading,
// and what lies past the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/TextFile.h"

namespace {

std::vector<std::string> AllLines(const std::string& bytes) {
  TTextFile file(bytes);
  std::vector<std::string> lines;
  while (!file.Eof()) lines.push_back(file.ReadLine());
  return lines;
}

}  // namespace

TEST(TextFile, LinesEndAtCrWithOneLfAfterItSkipped) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\r", {"a", "b"}},                  // a CR alone ends a line too
      {"a\nb\r\nc", {"a\nb", "c"}},            // a lone LF belongs to its line
      {"a\r\n\nb\r\n", {"a", "\nb"}},          // only one LF after the CR is skipped
      {"\n\r\n", {"\n"}},
      {"Happy|Birthday\r\r\n", {"Happy|Birthday", ""}},  // a message and its empty line
      {"\r\r\n", {"", ""}},                     // an empty message
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"last line without end", {"last line without end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.bytes;
}

TEST(TextFile, LongLineIsReadWhole) {
  const std::string line(200000, 'x');
  EXPECT_EQ(AllLines(line + "\r\nnext\r\n"), (std::vector<std::string>{line, "next"}));
}

TEST(TextFile, IntegerReading) {
  struct Case {
    std::string bytes;
    std::optional<std::int32_t> value;  // none: "Invalid numeric input"
    std::string nextLine;               // what the following ReadLine gives
  };
  const std::vector<Case> cases = {
      {"12\r\nnext", 12, "next"},
      {"-7\r\nnext", -7, "next"},
      {"+5\r\nnext", 5, "next"},
      {"0\r\nnext", 0, "next"},
      {"$FF\r\nnext", 255, "next"},
      {"$ff\r\nnext", 255, "next"},
      {"-$10\r\nnext", -16, "next"},
      {"$7FFFFFFF\r\n", 2147483647, ""},
      {"2147483647\r\n", 2147483647, ""},
      {"-2147483648\r\n", -2147483647 - 1, ""},
      {"-2147483640\r\n", -2147483640, ""},  // a system colour as written
      {"   \t 42 and the rest\r\nnext", 42, "next"},  // blanks before skipped, rest of the line too
      {"\r\n\r\n  \r\n9\r\nnext", 9, "next"},           // line ends before it skipped
      {"\x01\x1f" "3\r\nnext", 3, "next"},             // control characters count as blanks
      {"12abc 5\r\nnext", std::nullopt, ""},            // the number runs to the blank
      {"3\x7\r\nnext", 3, "next"},                       // and ends at a control character
      {"4\nstill line 1\r\nnext", 4, "next"},            // a lone LF ends the number, not the line
      {std::string(31, '0') + "12\r\nnext", 1, "next"},  // only 32 characters are taken
      {std::string(32, '0') + "7\r\nnext", 0, "next"},
      {"2147483648\r\n", std::nullopt, ""},
      {"-2147483649\r\n", std::nullopt, ""},
      {"99999999999999999999999999999999\r\n", std::nullopt, ""},
      {"$80000000\r\n", std::nullopt, ""},
      {"$FFFFFFFF\r\n", std::nullopt, ""},
      {"abc\r\n", std::nullopt, ""},
      {"1.5\r\n", std::nullopt, ""},
      {"0x10\r\n", std::nullopt, ""},
      {"-\r\n", std::nullopt, ""},
      {"$\r\n", std::nullopt, ""},
      {"$G\r\n", std::nullopt, ""},
      {"--1\r\n", std::nullopt, ""},
      {"$-1\r\n", std::nullopt, ""},
      {"1,5\r\n", std::nullopt, ""},
      {"", 0, ""},                 // past the end: 0, no error
      {"  \r\n \r\n", 0, ""},      // only blanks before the end
  };
  for (const Case& c : cases) {
    TTextFile file(c.bytes);
    if (c.value) {
      EXPECT_EQ(file.ReadInteger(), *c.value) << c.bytes;
      EXPECT_EQ(file.ReadLine(), c.nextLine) << c.bytes;
    } else {
      try {
        file.ReadInteger();
        ADD_FAILURE() << "no error for " << c.bytes;
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Invalid numeric input") << c.bytes;
        EXPECT_EQ(e.ErrorCode(), 106);
      }
    }
  }
}

TEST(TextFile, PastTheEndLinesAreEmptyAndNumbersZero) {
  TTextFile file("5");
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.ReadInteger(), 5);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_EQ(file.ReadInteger(), 0);
  EXPECT_EQ(file.ReadLine(), "");
  EXPECT_TRUE(file.Eof());
}

TEST(TextFile, OpenReadsTheWholeFileOrRaisesTheFileError) {
  TPrivateFolder folder("textfile-");
  const std::string path = folder.Path() + "list.wev";
  WriteWholeFile(path, "Pause\r\n3\r\n");
  TTextFile file = TTextFile::Open(path);
  DeleteFile(path);  // the bytes are read already
  EXPECT_EQ(file.ReadLine(), "Pause");
  EXPECT_EQ(file.ReadInteger(), 3);
  EXPECT_TRUE(file.Eof());

  struct Case {
    std::string path;
    std::string message;
  };
  for (const Case& c : {Case{path, "File not found"}, Case{folder.Path(), "File access denied"}}) {
    try {
      TTextFile::Open(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.path;
    }
  }
}
