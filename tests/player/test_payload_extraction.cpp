#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/CardWriter.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "player/PayloadExtractor.h"
#include "player/PayloadScanner.h"
#include "support/CardFixtures.h"
#include "support/Waiting.h"

namespace fs = std::filesystem;

namespace {

// The marker is 25 characters without a line end, so offsets behind it are counted from 25 and a
// test that needs the CR LF adds it.
const std::string kStart = StartMarkerLine;

// Offsets point at the first character of a marker, counted from the start of the data; an empty
// optional means that no such marker counted.
struct ScanResult {
  std::optional<std::uint64_t> start;
  std::optional<std::uint64_t> end;
};

// One scanner takes all the pieces, so a marker cut between two of them is found only if the
// partial match survives from one Scan call to the next. The piece size must not be zero, or the
// loop would not advance.
ScanResult ScanInPieces(const std::string& data, std::size_t piece) {
  TPayloadScanner scanner;
  for (std::size_t at = 0; at < data.size(); at += piece) {
    const std::string part = data.substr(at, piece);
    scanner.Scan(reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
  }
  return {scanner.StartOffset(), scanner.EndOffset()};
}

// Extraction into a folder of its own, from card files written here.
class ExtractionTest : public ::testing::Test {
protected:
  std::string Card(const std::string& bytes) {
    WriteWholeFile(cardPath, bytes);
    return cardPath;
  }
  // The order of a directory iterator is unspecified, so the result is compared only where one
  // name or none is expected.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  void Extract() { ExtractPayload(cardPath, folder, extracted); }

  TPrivateFolder work{"extraction-test-"};
  // This initialiser uses work, which must therefore stay declared before it. The closing slash is
  // needed because file names are appended to the folder as they are.
  std::string folder = [this] {
    fs::create_directory(work.Path() + "temp");
    return work.Path() + "temp/";
  }();
  std::string cardPath = work.Path() + "card";
  TStringList extracted;
  // The player's own code may hold "Fin textes" and stray "F"s.
  std::string templateBytes = std::string(5000, 'x').replace(100, 12, "Fin textes\r\n").replace(3000, 3, "FFF");
};

}  // namespace

TEST(PayloadScanner, MarkersAsTheMatchersSeeThem) {
  const std::string end = "Fin textes\r\n";
  struct Case {
    const char* what;
    std::string data;
    std::optional<std::uint64_t> start;
    std::optional<std::uint64_t> end;
  };
  // An end marker counts only behind a start marker, so the one that comes first in the data
  // leaves the end empty. For "the last of each counts", the first start (25) and end line (12)
  // put the second start at 37, and its end marker at 37 + 25 + 2 = 64.
  const std::vector<Case> cases = {
      {"straddling two blocks", std::string(2040, 'x') + kStart + "abc" + end, 2040, 2068},
      {"end marker straddling", std::string(2000, 'x') + kStart + std::string(20, 'y') + end, 2000, 2045},
      {"own end marker first", end + "yy" + kStart + "\r\n", 14, std::nullopt},
      {"right after an F", "aF" + kStart, 2, std::nullopt},
      {"partial match broken by a new F", "Fin du Fin du fichier executable", 7, std::nullopt},
      {"one character short", "Fin du fichier executabl" + end, std::nullopt, std::nullopt},
      {"the last of each counts", kStart + end + kStart + "zz" + end, 37, 64},
      {"end marker right after an F", kStart + "FFin texte", 0, 26},
      {"nine characters suffice", kStart + "Fin texte", 0, 25},
      {"no marker at all", std::string(5000, 'F'), std::nullopt, std::nullopt},
  };
  // Pieces of one byte make each match cross calls, while the full size crosses none; the offsets
  // must not depend on the cut.
  for (const Case& c : cases)
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, TPayloadScanner::BlockSize, c.data.size()}) {
      const ScanResult r = ScanInPieces(c.data, piece);
      EXPECT_EQ(r.start, c.start) << c.what << ", pieces of " << piece;
      EXPECT_EQ(r.end, c.end) << c.what << ", pieces of " << piece;
    }
}

// Bytes thick with pieces of both markers, scanned whole and in blocks of every size:
// each finds what the matchers find byte by byte.
TEST(PayloadScanner, BlocksFindWhatSingleBytesFind) {
  const std::string pieces[] = {"F", "Fi", "Fin", "Fin ", "Fin t", "Fin texte", "Fin textes\r\n", "Fin du",
                                "Fin du fichier ", kStart, "x", "in ", "  ", "FFin "};
  // A fixed seed, with a plain remainder instead of a library distribution, gives the same data on
  // each run, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 50; ++round) {
    std::string data;
    while (data.size() < 3000) data += pieces[random() % std::size(pieces)];
    // Single bytes serve as the reference, so this test proves agreement only; the right offsets
    // are pinned by the table above.
    const ScanResult bytes = ScanInPieces(data, 1);
    for (std::size_t piece : {std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{19}, std::size_t{20},
                              std::size_t{64}, TPayloadScanner::BlockSize, data.size()}) {
      const ScanResult r = ScanInPieces(data, piece);
      ASSERT_EQ(r.start, bytes.start) << "round " << round << ", pieces of " << piece;
      ASSERT_EQ(r.end, bytes.end) << "round " << round << ", pieces of " << piece;
    }
  }
}

TEST(PayloadScanner, MarkersAreJoinedWhole) {
  EXPECT_EQ(StartMarker(), "Fin du fichier executable");
  EXPECT_EQ(EndMarker(), "Fin textes");
}

TEST_F(ExtractionTest, SmallestCardLiesInTheLastBlock) {
  const std::string script = "0\r\n0\r\ns1: :1000,0,0\r\n";
  const std::string bytes = CardBytes(templateBytes, {{"script.txt", script}});
  // The index takes 27 bytes for the start line, 12 for the name, 4 for the length "21" and 12 for
  // the end line, 55 in all; the script adds 21. The end marker thus starts 12 bytes before the
  // script.
  ASSERT_EQ(bytes.size(), templateBytes.size() + 76);
  const ScanResult r = ScanInPieces(bytes, TPayloadScanner::BlockSize);
  EXPECT_EQ(r.start, 5000u);
  EXPECT_EQ(r.end, 5000u + 55 - 12);

  Card(bytes);
  Extract();
  ASSERT_EQ(extracted.Count(), 1);
  EXPECT_EQ(extracted[0], folder + "script.txt");
  EXPECT_EQ(ReadWholeFile(folder + "script.txt"), script);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"script.txt"});  // "Temp.txt" is gone
}

TEST_F(ExtractionTest, FilesLandWithTheirExactBytes) {
  std::string binary(3000, '\0');
  // As 7 is odd, the values run through all 256 bytes, CR, LF and zero among them, so any text
  // conversion on the way would show.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  WriteWholeFile(folder + "fond2.gif", "stale bytes from before");
  Card(CardBytes(templateBytes, {{"fond2.gif", binary},
                                 {"Wave3.wav", ""},
                                 {"Midi4.mid", "first"},
                                 {"Midi4.mid", "second"},
                                 {"script.txt", "1\r\n1\r\n"}}));
  Extract();
  EXPECT_EQ(ReadWholeFile(folder + "fond2.gif"), binary);  // an earlier file is replaced
  EXPECT_TRUE(FileExists(folder + "Wave3.wav"));
  EXPECT_EQ(ReadWholeFile(folder + "Wave3.wav"), "");
  EXPECT_EQ(ReadWholeFile(folder + "Midi4.mid"), "second");
  EXPECT_EQ(ReadWholeFile(folder + "script.txt"), "1\r\n1\r\n");
  // The list has one entry for each index line, in index order: a repeated name appears twice
  // although only its second content remains on disk.
  const std::vector<std::string> expected = {folder + "fond2.gif", folder + "Wave3.wav", folder + "Midi4.mid",
                                             folder + "Midi4.mid", folder + "script.txt"};
  EXPECT_EQ(std::vector<std::string>(extracted.begin(), extracted.end()), expected);
}

TEST_F(ExtractionTest, TruncatedCardGivesTheLastFileWhatIsLeft) {
  const std::string bytes = CardBytes(templateBytes, {{"fond2.gif", std::string(300, 'g')}, {"script.txt", "12345"}});
  // The script's bytes end the card, so the cut shortens "12345" to "123" and leaves the picture
  // whole.
  Card(bytes.substr(0, bytes.size() - 2));
  Extract();
  EXPECT_EQ(ReadWholeFile(folder + "fond2.gif"), std::string(300, 'g'));
  EXPECT_EQ(ReadWholeFile(folder + "script.txt"), "123");
  EXPECT_EQ(extracted.Count(), 2);
}

TEST_F(ExtractionTest, AbsurdLengthReadsOnlyWhatTheFileHolds) {
  std::string bytes = CardBytes(templateBytes, {{"fond2.gif", "tiny"}});
  const std::string listed = "fond2.gif\r\n4\r\n";
  // The index stores lengths and no offsets, so a longer number in it does not put the file's
  // bytes out of place.
  bytes.replace(bytes.find(listed), listed.size(), "fond2.gif\r\n2000000000\r\n");
  Card(bytes);
  Extract();
  EXPECT_EQ(ReadWholeFile(folder + "fond2.gif"), "tiny");
}

TEST_F(ExtractionTest, RefusedNamesAreNotWrittenButTheirBytesSkipped) {
  for (const std::string name : {"", ".", "..", "../escaped", "sub/file", "C:file", "back\\slash", "a:b"}) {
    SCOPED_TRACE("name \"" + name + "\"");
    // The list is shared by the rounds, so it is emptied for the count below to belong to this
    // name alone.
    extracted.Clear();
    Card(CardBytes(templateBytes, {{name, "bytes of the refused name"}, {"script.txt", "0\r\n0\r\n"}}));
    Extract();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"script.txt"});
    // The script is read correctly only if the refused file's length was still used to step over
    // its bytes.
    EXPECT_EQ(ReadWholeFile(folder + "script.txt"), "0\r\n0\r\n");  // still in place
    ASSERT_EQ(extracted.Count(), 1);
    EXPECT_EQ(extracted[0], folder + "script.txt");
    // From the temp folder, "../escaped" would land directly in the work folder.
    EXPECT_FALSE(fs::exists(work.Path() + "escaped"));
    // Without this, a script left from one round could pass for the output of the next.
    DeleteFile(folder + "script.txt");
  }
}

TEST_F(ExtractionTest, NoCompleteCardIndexWritesNothing) {
  const std::string good = CardBytes(templateBytes, {{"fond2.gif", "GIF"}, {"script.txt", "0\r\n0\r\n"}});
  // The search runs from the back because the template holds a "Fin textes" of its own near its
  // start.
  const std::size_t endLine = good.rfind("Fin textes");
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Changing the tenth character gives "Fin texteZ": the scanner still accepts its first nine, but
  // the index then has no exact end line. In the case with a start marker inside the picture, that
  // later marker is the last start and no end follows it. The length cases replace the "3" that
  // stands 5 characters into the text searched for.
  const std::vector<Case> cases = {
      {"no start marker", templateBytes},
      {"no end marker after it", good.substr(0, endLine)},
      {"end before the last start", CardBytes(templateBytes, {{"fond2.gif", "GIF" + kStart}})},
      {"no \"Fin textes\" line", std::string(good).replace(endLine + 9, 1, "Z")},
      {"index cut inside a name", good.substr(0, good.find("fond2.gif") + 4)},
      // A length line that is not a number would shift every later file.
      {"a length line of words", std::string(good).replace(good.find("gif\r\n3\r\n") + 5, 1, "three")},
      {"a length line with more than its number", std::string(good).replace(good.find("gif\r\n3\r\n") + 5, 1, "3 bytes")},
      {"an empty length line", std::string(good).replace(good.find("gif\r\n3\r\n") + 5, 1, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Card(c.bytes);
    Extract();
    EXPECT_TRUE(FolderNames().empty());
    EXPECT_EQ(extracted.Count(), 0);
  }
}

TEST_F(ExtractionTest, NothingWhenTheCardOrTheFolderIsMissing) {
  Card(CardBytes(templateBytes, {{"script.txt", "0\r\n0\r\n"}}));
  ExtractPayload(work.Path() + "no such card", folder, extracted);
  ExtractPayload(cardPath, work.Path() + "no such folder/", extracted);
  ExtractPayload(cardPath, "", extracted);  // never the current folder
  EXPECT_TRUE(FolderNames().empty());
  EXPECT_EQ(extracted.Count(), 0);
  // With an empty folder name the path would be just "script.txt", so this check needs a current
  // folder that held no such file before.
  EXPECT_FALSE(FileExists("script.txt"));
}

// The end line is "Fin textes" exactly: names that differ from it in case only are files.
TEST_F(ExtractionTest, OnlyTheExactEndLineEndsTheIndex) {
  Card(CardBytes(templateBytes, {{"fin textes", "lower"}, {"FIN TEXTES", "upper"}, {"script.txt", "0\r\n0\r\n"}}));
  Extract();
  EXPECT_EQ(ReadWholeFile(folder + "fin textes"), "lower");
  EXPECT_EQ(ReadWholeFile(folder + "FIN TEXTES"), "upper");
  EXPECT_EQ(ReadWholeFile(folder + "script.txt"), "0\r\n0\r\n");
  EXPECT_EQ(extracted.Count(), 3);
}

// Index lines end at their CR alone: an LF inside a name is part of the name.
TEST_F(ExtractionTest, AnLfInsideANameBelongsToTheName) {
  // If the LF ended the name, "lines" would be taken for the length and, not being a number, would
  // stop the whole extraction.
  Card(CardBytes(templateBytes, {{"two\nlines", "odd"}, {"script.txt", "0\r\n0\r\n"}}));
  Extract();
  EXPECT_EQ(ReadWholeFile(folder + "two\nlines"), "odd");
  EXPECT_EQ(ReadWholeFile(folder + "script.txt"), "0\r\n0\r\n");
}

// A termination signal that comes in the middle stops the extraction at the next file: what
// it wrote goes and its entries are taken back, the entries from before stay.
TEST_F(ExtractionTest, PendingTerminationStopsItAndTakesBackWhatItWrote) {
  std::vector<TCardFile> files;
  for (int i = 0; i < 200000; ++i) files.push_back({"f" + std::to_string(i), i % 2 ? "" : "bytes"});
  files.push_back({"script.txt", "0\r\n0\r\n"});
  Card(CardBytes(templateBytes, files));
  extracted.Add("from an earlier card");
  bool signalled = false;
  std::thread signal([&] {
    signalled = WaitForFile(folder + "f1000", std::chrono::seconds(20));
    AppHooks::RequestTermination();
  });
  Extract();
  signal.join();
  AppHooks::ClearTerminationRequest();
  ASSERT_TRUE(signalled) << "the signal came before the extraction had begun";
  EXPECT_EQ(FolderNames(), std::vector<std::string>{});
  EXPECT_EQ(std::vector<std::string>(extracted.begin(), extracted.end()), std::vector<std::string>{"from an earlier card"});
}
