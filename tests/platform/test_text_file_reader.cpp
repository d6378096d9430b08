// Text files read line by line, as the card formats end their lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"

namespace {

// Each call gets a folder of its own, so the cases can reuse one file name. Lines are collected
// until Eof, so an empty file gives no lines, while text after the last CR still counts as one.
std::vector<std::string> Lines(const std::string& bytes) {
  TPrivateFolder folder("text-file-test-");
  const std::string path = folder.Path() + "lines.txt";
  WriteWholeFile(path, bytes);
  TTextFileReader reader(path);
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  return lines;
}

using L = std::vector<std::string>;

TEST(TextFileReader, ALineEndsAtItsCrAndOneLfAfterItIsSkipped) {
  struct Case {
    const char* what;
    std::string bytes;
    L lines;
  };
  // In "one\r\n\n\r\n" the first CR ends "one" and takes one LF with it; the second LF is then the
  // whole text of the next line, up to its CR.
  const Case cases[] = {
      {"CR LF", "one\r\ntwo\r\n", L{"one", "two"}},
      {"a lone LF belongs to the line", "one\ntwo\r\n", L{"one\ntwo"}},
      {"an LF that opens a line", "one\r\n\ntwo\r\n", L{"one", "\ntwo"}},
      {"only one LF is skipped", "one\r\n\n\r\n", L{"one", "\n"}},
      {"a lone CR", "one\rtwo\r", L{"one", "two"}},
      {"CR CR is an empty line", "one\r\r\ntwo", L{"one", "", "two"}},
      {"no end on the last line", "one\r\ntwo", L{"one", "two"}},
      {"nothing but LFs", "\n\n", L{"\n\n"}},
      {"empty file", "", L{}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

TEST(TextFileReader, ReadingOnAtTheEndGivesEmptyLines) {
  TPrivateFolder folder("text-file-test-");
  WriteWholeFile(folder.Path() + "one.txt", "only\r\n");
  TTextFileReader reader(folder.Path() + "one.txt");
  EXPECT_EQ(reader.ReadLine(), "only");
  // The LF after the CR must already be consumed here, or a loop on Eof would add an empty last
  // line.
  EXPECT_TRUE(reader.Eof());
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_THROW(TTextFileReader(folder.Path() + "missing.txt"), EInOutError);
}

}  // namespace
