/*
 * Checks the script text, the index text and the finished executable of a card against fixed
 * bytes, sizes and offsets. One worked example runs through several tests: its script's length
 * goes into the index, and both then follow a template, with the file bodies between them in the
 * listed order. Smaller tests cover the command lines, transition numbers, timings and markers.
 * The tests that write files work in private folders and show that a card takes its place at Close
 * and not before.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "authoring/CardWriter.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"

namespace {

// An item's number comes from its place in its list. Openings count from zero, so "Zoom" is 1;
// backgrounds and texts count from one, so "Blinds" is 5 and "Slide Up" is 2. Reordering a list
// changes the numbers expected below.
const std::vector<std::string> kOpenings = {"No transition", "Zoom", "Slide down", "Slide right"};
const std::vector<std::string> kBackgrounds = {
    "Scroll Down", "Scroll Up", "Scroll Left ", "Scroll Right", "Blinds", "Mosaic", "Open Horizontally",
    "Close Horizontally", "Open Vertically", "Close Vertically", "Zoom", "Unfold"};
const std::vector<std::string> kTexts = {"Slide Down", "Slide Up", "Slide Left ", "Slide Right", "Blinds", "Mosaic"};

// The worked example's event list: open with "Zoom" for 1 s; a 640 x 480 background
// with "Blinds" for 3 s in row 2; a text with "Slide Up" for 2 s at (10, 20) in row 3;
// a 4 s pause; music in row 5.
std::string WorkedExampleScript() {
  return CardScriptText(640, 480,
                        {OpenWindowLine(TransitionNumber(kOpenings, "Zoom", TCountFrom::Zero), TimingMs("1"), 640, 480),
                         BackgroundLine(TransitionNumber(kBackgrounds, "Blinds", TCountFrom::One), 2, TimingMs("3")),
                         TextLine(TransitionNumber(kTexts, "Slide Up", TCountFrom::One), 3, TimingMs("2"), 10, 20),
                         PauseLine(TimingMs("4")), MusicLine(5)});
}

// The sizes 417, 193 and 160 must match the bodies built in
// ExecutableIsTemplateIndexAndBodiesBackToBack, whose offsets are sums of them. The script's size
// is taken from the text itself, so the script has to be composed first.
std::vector<TListedFile> WorkedExampleFiles(const std::string& script) {
  return {{BackgroundFileName(2), 417}, {TextFileName(3), 193}, {MusicFileName(5), 160}, {ScriptFileName, script.size()}};
}

}  // namespace

TEST(CardWriter, WorkedExampleScriptByteForByte) {
  const std::string script = WorkedExampleScript();
  EXPECT_EQ(script,
            "640\r\n480\r\ns1: :1000,640,480\r\nt5:fond2.gif:3000\r\na2:Texte3.gif:2000,10,20\r\n"
            "Wait:4000\r\nMidi:Midi5.mid\r\n");
  // 5 + 5 for the two size lines, then 19 + 19 + 26 + 11 + 16 for the commands, counting the CR LF
  // of each line.
  EXPECT_EQ(script.size(), 101u);
}

TEST(CardWriter, WorkedExampleIndexLinesAtTheirOffsets) {
  const std::string index = CardIndexText(WorkedExampleFiles(WorkedExampleScript()));
  ASSERT_EQ(index.size(), 105u);
  // Each offset is the one before plus that line's length and 2 for its CR LF: 25 + 2 = 27, then
  // 27 + 9 + 2 = 38.
  const std::vector<std::pair<std::size_t, std::string>> lines = {
      {0, "Fin du fichier executable"}, {27, "fond2.gif"}, {38, "417"}, {43, "Texte3.gif"}, {55, "193"},
      {60, "Midi5.mid"},                {71, "160"},       {76, "script.txt"}, {88, "101"}, {93, "Fin textes"}};
  // substr throws for an offset past the end, so the size is asserted before this loop.
  for (const auto& [offset, line] : lines) EXPECT_EQ(index.substr(offset, line.size() + 2), line + "\r\n") << offset;
}

TEST(CardWriter, StartingListGivesTheSmallestCard) {
  const std::string script = CardScriptText(0, 0, {OpenWindowLine(1, TimingMs("1"), 0, 0)});
  EXPECT_EQ(script, "0\r\n0\r\ns1: :1000,0,0\r\n");
  EXPECT_EQ(script.size(), 21u);
  const std::string index = CardIndexText({{ScriptFileName, script.size()}});
  EXPECT_EQ(index, "Fin du fichier executable\r\nscript.txt\r\n21\r\nFin textes\r\n");
  // 55 bytes of index and 21 of script.
  EXPECT_EQ(index.size() + script.size(), 76u);
}

TEST(CardWriter, CommandLinesOfEveryKind) {
  // Negative numbers are written with their sign, as a transition number (s-1) and as a position
  // (-3), and a timing of 0 is written out rather than left off.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {OpenWindowLine(-1, 0, 320, 200), "s-1: :0,320,200"},
      {PauseLine(4000), "Wait:4000"},
      {MusicLine(12), "Midi:Midi12.mid"},
      {SoundLine(7), "Wave:Wave7.wav"},
      {BackgroundLine(12, 3, 100000), "t12:fond3.gif:100000"},
      {RestoreBackgroundLine(0, 5000), "t0:%:5000"},
      {TextLine(0, 4, 1000, -3, 0), "a0:Texte4.gif:1000,-3,0"},
  };
  for (const auto& [line, expected] : cases) EXPECT_EQ(line, expected);
  EXPECT_EQ(SoundFileName(7), "Wave7.wav");
}

TEST(CardWriter, TransitionNumbers) {
  struct Case {
    // A pointer, so that the table does not copy the lists; they stand at namespace scope and
    // outlast it.
    const std::vector<std::string>* items;
    std::string name;
    TCountFrom from;
    int expected;
  };
  // A name that is not found gives one less than the list's first number: -1 when counting from
  // zero, 0 when counting from one.
  const std::vector<Case> cases = {
      {&kOpenings, "No transition", TCountFrom::Zero, 0},
      {&kOpenings, "Slide right", TCountFrom::Zero, 3},
      {&kOpenings, "Fade", TCountFrom::Zero, -1},   // no such item: command s-1
      {&kBackgrounds, "Scroll Down", TCountFrom::One, 1},
      {&kBackgrounds, "SCROLL LEFT ", TCountFrom::One, 3},  // case does not count
      {&kBackgrounds, "Scroll Left", TCountFrom::One, 0},   // the trailing blank does
      {&kBackgrounds, "Unfold", TCountFrom::One, 12},
      {&kBackgrounds, "", TCountFrom::One, 0},  // a restored background with no name: t0
      {&kTexts, "mosaic", TCountFrom::One, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(TransitionNumber(*c.items, c.name, c.from), c.expected) << c.name;
}

TEST(CardWriter, TimingCells) {
  EXPECT_EQ(TimingMs("3"), 3000);
  EXPECT_EQ(TimingMs("100"), 100000);
  EXPECT_EQ(TimingMs("None"), 0);
  EXPECT_EQ(TimingMs(""), 0);
  // 2147483 * 1000 is 2147483000, just under the int limit of 2147483647; one second more would
  // pass it.
  EXPECT_EQ(TimingMs("2147483"), 2147483000);
  EXPECT_EQ(TimingMs("2147484"), 0);  // beyond the script's integers: no wrap-around
  EXPECT_EQ(TimingMs("-2147484"), 0);
}

TEST(CardWriter, ExecutableIsTemplateIndexAndBodiesBackToBack) {
  TPrivateFolder folder("card-writer-test-");
  const std::string templateBytes(1000, 'M');
  const std::string templatePath = folder.Path() + "model.ex_";
  WriteWholeFile(templatePath, templateBytes);
  const std::string script = WorkedExampleScript();
  const std::string fond(417, 'f'), texte(193, 't'), midi(160, 'm');
  WriteWholeFile(folder.Path() + "fond2.gif", fond);
  const std::string cardPath = folder.Path() + "card.exe";
  // 5000 bytes are more than the 1976 of the new card, so an old tail left in place would show in
  // the size check.
  WriteWholeFile(cardPath, std::string(5000, 'x'));  // an existing file is replaced whole

  TCardExecutableWriter card(cardPath);
  card.AppendFile(templatePath);
  // The index comes straight after the template, and the bodies follow in the order it lists them,
  // whether they come from a file or from memory.
  card.AppendBytes(CardIndexText(WorkedExampleFiles(script)));
  card.AppendFile(folder.Path() + "fond2.gif");
  card.AppendBytes(texte);
  card.AppendBytes(midi);
  card.AppendBytes(script);
  card.Close();

  const std::string bytes = ReadWholeFile(cardPath);
  const std::size_t t = templateBytes.size();
  // 976 is 105 for the index + 417 + 193 + 160 + 101 for the bodies. The running sums give the
  // offsets checked below: 105, 522, 715 and 875.
  ASSERT_EQ(bytes.size(), t + 976);
  EXPECT_EQ(bytes.substr(0, t), templateBytes);
  EXPECT_EQ(bytes.substr(t + 105, 417), fond);
  EXPECT_EQ(bytes.substr(t + 522, 193), texte);
  EXPECT_EQ(bytes.substr(t + 715, 160), midi);
  EXPECT_EQ(bytes.substr(t + 875), script);

  struct stat info {};
  ASSERT_EQ(::stat(cardPath.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions, which must let the
  // card be run.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(CardWriter, MissingFileToAppendRaisesInOutError) {
  TPrivateFolder folder("card-writer-test-");
  TCardExecutableWriter card(folder.Path() + "card.exe");
  EXPECT_THROW(card.AppendFile(folder.Path() + "model.ex_"), EInOutError);
}

TEST(CardWriter, CardStandsAtItsPathOnlyOnceClosed) {
  TPrivateFolder folder("card-writer-test-");
  const std::string cardPath = folder.Path() + "card.exe";
  WriteWholeFile(cardPath, "earlier card");
  {
    // The inner scope destroys the writer without Close, so the checks after it see what the
    // destructor leaves behind.
    TCardExecutableWriter card(cardPath);
    card.AppendBytes("half a card");
    EXPECT_EQ(ReadWholeFile(cardPath), "earlier card");
  }  // never closed
  EXPECT_EQ(ReadWholeFile(cardPath), "earlier card");
  // The listing shows that no partly written file stays in the folder under another name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"card.exe"});
}

TEST(CardWriter, MarkersThatNoListedFileMayHold) {
  EXPECT_EQ(MarkerIn("MThd and a tune"), nullptr);
  // The marker may stand anywhere in the text; the result is the marker alone, without the bytes
  // around it.
  EXPECT_STREQ(MarkerIn("..Fin du fichier executable.."), "Fin du fichier executable");
  EXPECT_STREQ(MarkerIn("..Fin texte"), "Fin texte");  // the player's search lacks the "s"
  EXPECT_EQ(MarkerIn("Fin Texte"), nullptr);            // compared exactly
}
