// The event list file: its records byte for byte, their reading, and Save.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/EventFile.h"
#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/TextFile.h"
#include "support/AuthoringSession.h"
#include "support/PlacedText.h"

using authoring::TColumn;
using authoring::TDataTexte;
using authoring::TEventCells;
using authoring::TEventList;
using authoring::TEventRecord;

namespace {

// Asks Form1 anew on each call, so no reference to a list is held from one session to the next.
TEventList& List() { return authoring::Form1->EventList; }

// The events from row 1 on, then the empty last row.
void Compose(const std::vector<TEventCells>& rows) {
  // Shrinking to the title row first means that the event rows are added anew and not taken over
  // from an earlier list. Three events then give five rows: the titles, rows 1 to 3 and the empty
  // row 4.
  List().SetRowCount(1);
  List().SetRowCount(static_cast<int>(rows.size()) + 2);
  for (std::size_t i = 0; i < rows.size(); ++i) List().SetRow(static_cast<int>(i) + 1, rows[i]);
}

// Builds the object that a "Text" row holds in its Kind column. The font is copied through the
// placement's own Font pointer, so the caller's font may be a temporary.
std::unique_ptr<TDataTexte> Placement(int x, int y, const TFont& font, TAlignment alignment, bool shadow) {
  auto placement = std::make_unique<TDataTexte>();
  placement->X = x;
  placement->Y = y;
  *placement->Font = font;
  placement->Alignment = alignment;
  placement->Shadow = shadow;
  return placement;
}

// Ends each line with CR LF, the last one too. An entry that itself ends in CR therefore gives CR
// CR LF, the form in which a message is stored.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Turns the outcome of a read into text that a table can compare. An exception of another type is
// not caught here and fails the test.
std::string NumericError(const std::function<void()>& read) {
  try {
    read();
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "no error";
}

// GoogleTest builds a new fixture for each test, so a test starts with a session and a folder of
// its own.
class EventFile : public ::testing::Test {
protected:
  TAuthoringSession session;
  TPrivateFolder folder{"eventfile-"};
};

}  // namespace

TEST_F(EventFile, TextRecordOfTheWorkedExample) {
  Compose({{"Text", "Happy\rBirthday\r", "Slide Up", "2"}});
  List().SetObject(TColumn::Kind, 1, Placement(10, 20, MakeFont("Arial", 12, 255, {.Bold = true}), TAlignment::taCenter, true));
  // A text record has 15 lines: keyword, message, transition, timing, X, Y, colour, font size,
  // font name, then bold, italic, underline and strikeout, alignment and shadow. The CR inside the
  // message becomes "|" so that the message stays on one line, while its final CR is kept.
  EXPECT_EQ(authoring::EventFileText(List()),
            "Text\r\n"
            "Happy|Birthday\r\r\n"  // the message with its final CR, then the line end
            "Slide Up\r\n2\r\n"
            "10\r\n20\r\n255\r\n12\r\nArial\r\n1\r\n0\r\n0\r\n0\r\nCenter\r\n1\r\n");
}

// A record holds just the cells its kind uses: "Pause" stores its timing and "Music" its data, and
// the "None" cells are left out. "Restore Background" is stored under the keyword "Clear Text".
// The last two rows differ from a kind by case or by a trailing blank and add no lines at all.
TEST_F(EventFile, EveryKindOfRecord) {
  Compose({{"Open window", "None", "Slide down", "7"},
           {"Background", "/cards/sea.gif", "Scroll Left ", "3"},
           {"Pause", "None", "None", "4"},
           {"Music", "/cards/tune.mid", "None", "None"},
           {"Sound effect", "/cards/bell.wav", "None", "None"},
           {"Restore Background", "", "", "1"},
           {"Restore Background", "", "Blinds", "2"},
           {"Text", "", "Slide Left ", "5"},
           {"Text", "a|b\rc\r", "Mosaic", "6"},
           {"text", "not a kind", "x", "y"},
           {"Open window ", "not a kind", "x", "y"}});
  // Rows count from 1 below the titles, so row 8 is the eighth entry above. The colour
  // clWindowText is written as a signed number, -2147483640, because its top bit is set.
  List().SetObject(TColumn::Kind, 8,
                   Placement(-3, 0, MakeFont("MS Sans Serif", 8, clWindowText, {.Italic = true, .StrikeOut = true}),
                             TAlignment::taLeftJustify, false));
  // Values at the edge: the largest int as a position, and 1638, the largest font size that
  // reading accepts.
  List().SetObject(TColumn::Kind, 9,
                   Placement(640, 2147483647, MakeFont("Liberation Serif", 1638, clWhite, {.Underline = true}),
                             TAlignment::taRightJustify, false));
  EXPECT_EQ(authoring::EventFileText(List()),
            Lines({"Open window", "Slide down", "7",
                   "Background", "/cards/sea.gif", "Scroll Left ", "3",
                   "Pause", "4",
                   "Music", "/cards/tune.mid",
                   "Sound effect", "/cards/bell.wav",
                   "Clear Text", "", "1",
                   "Clear Text", "Blinds", "2",
                   "Text", "\r", "Slide Left ", "5",  // an empty message is CR CR LF
                   "-3", "0", "-2147483640", "8", "MS Sans Serif", "0", "1", "0", "1", "Left", "0",
                   "Text", "a|b|c\r", "Mosaic", "6",  // a typed "|" stays as it is
                   "640", "2147483647", "16777215", "1638", "Liberation Serif", "0", "0", "1", "0", "Right", "0"}));
}

TEST_F(EventFile, TextRowNeverPlacedIsStoredWithTheDefaultPlacement) {
  // No object is set on the row here, so the placement lines have to come from defaults.
  Compose({{"Text", "Hi\r", "Blinds", "1"}});
  EXPECT_EQ(authoring::EventFileText(List()),
            Lines({"Text", "Hi\r", "Blinds", "1", "0", "0", "-2147483640", "8", "MS Sans Serif", "0", "0", "0", "0",
                   "Left", "0"}));
}

TEST_F(EventFile, RecordsReadIntoTheirRowsCells) {
  // All records stand in one file, and each read must stop exactly where the next record starts.
  // One line too many or too few would shift the records after it.
  TTextFile file(Lines({"Open window", "Zoom", "1",
                        "Pause", "4",
                        "Music", "/m/a.mid",
                        "Sound effect", "/s/b.wav",
                        "Background", "/p/c.bmp", "Scroll Left ", "3",
                        "Clear Text", "", "2",
                        "Background", "Previous", "Zoom", "100"}));
  // Columns that a record does not store come back as "None", except for "Clear Text", whose data
  // comes back empty.
  const std::vector<TEventCells> expected = {
      {"Open window", "None", "Zoom", "1"},         {"Pause", "None", "None", "4"},
      {"Music", "/m/a.mid", "None", "None"},        {"Sound effect", "/s/b.wav", "None", "None"},
      {"Background", "/p/c.bmp", "Scroll Left ", "3"}, {"Restore Background", "", "", "2"},
      {"Background", "Previous", "Zoom", "100"}};
  for (const TEventCells& cells : expected) {
    const TEventRecord record = authoring::ReadEventRecord(file);
    EXPECT_EQ(record.Cells, cells);
    // A placement comes with "Text" records; for the kinds in this table the pointer stays null.
    EXPECT_EQ(record.Placement, nullptr);
  }
  // With the end reached here, the seven records have used up the lines exactly.
  EXPECT_TRUE(file.Eof());
}

TEST_F(EventFile, KeywordsAreComparedWholeAndExactly) {
  for (const std::string keyword : {"pause", "PAUSE", "Pause ", " Pause", "Clear text", "Restore Background", "Text ",
                                    "Sound Effect", "Open Window", "Backgrounds", ""}) {
    // The same file object serves both reads below, so the second shows how far the first one
    // went.
    TTextFile file(Lines({keyword, "Pause", "3"}));
    EXPECT_EQ(authoring::ReadEventRecord(file).Cells, TEventCells{}) << keyword;
    // No further line was read for it: the next record starts on the next line.
    EXPECT_EQ(authoring::ReadEventRecord(file).Cells, (TEventCells{"Pause", "None", "None", "3"})) << keyword;
  }
}

TEST_F(EventFile, TextRecordReadsItsMessageAndPlacement) {
  // Four records in one file, read in turn: the worked example, one with odd but accepted lines,
  // one with a lone LF in its message, and one that breaks off after the message.
  TTextFile file(Lines({"Text", "Happy|Birthday\r", "Slide Up", "2", "10", "20", "255", "12", "Arial", "1", "0", "0",
                        "0", "Center", "1",
                        "Text", "\r", "Blinds", "1", " -5 trailing words", "$10", "-2147483640", "+8", "",
                        "true", " 1", "1 ", "1", "Right", "true",
                        "Text", "one\nline|two\r", "Mosaic", "3", "0", "0", "0", "1638", "Courier", "01", "0", "0", "0",
                        "left", "0",
                        "Text", "x\r"}));
  const TEventRecord example = authoring::ReadEventRecord(file);
  EXPECT_EQ(example.Cells, (TEventCells{"Text", "Happy\rBirthday\r", "Slide Up", "2"}));
  // Asserted and not merely expected, because the lines below dereference the pointer.
  ASSERT_NE(example.Placement, nullptr);
  EXPECT_EQ(example.Placement->X, 10);
  EXPECT_EQ(example.Placement->Y, 20);
  EXPECT_EQ(*example.Placement->Font, MakeFont("Arial", 12, 255, {.Bold = true}));
  EXPECT_EQ(example.Placement->Alignment, TAlignment::taCenter);
  EXPECT_TRUE(example.Placement->Shadow);

  // Reading a number skips leading blanks and stops after the digits, so " -5 trailing words" is
  // -5. "$10" is hexadecimal and gives 16, and "+8" gives the font size 8.
  const TEventRecord empty = authoring::ReadEventRecord(file);
  EXPECT_EQ(empty.Cells, (TEventCells{"Text", "\r", "Blinds", "1"}));  // an empty message comes back as one CR
  ASSERT_NE(empty.Placement, nullptr);
  EXPECT_EQ(empty.Placement->X, -5);
  EXPECT_EQ(empty.Placement->Y, 16);
  // Only a line that is exactly "1" sets a style.
  EXPECT_EQ(*empty.Placement->Font, MakeFont("", 8, clWindowText, {.StrikeOut = true}));
  EXPECT_EQ(empty.Placement->Alignment, TAlignment::taRightJustify);
  // The shadow line follows the same rule as the styles: "true" does not set it.
  EXPECT_FALSE(empty.Placement->Shadow);

  // "01" does not make the font bold, and "left" in lower case is not "Left", so the alignment
  // falls to centred.
  const TEventRecord lf = authoring::ReadEventRecord(file);
  EXPECT_EQ(lf.Cells.Data, "one\nline\rtwo\r");  // the lone LF stays in its line
  EXPECT_EQ(*lf.Placement->Font, MakeFont("Courier", 1638, 0, {}));
  EXPECT_EQ(lf.Placement->Alignment, TAlignment::taCenter);  // any word but "Left" and "Right"

  // A record cut short reads empty lines and a number 0 past the end, without an error;
  // only the font size of 0 is out of reach.
  EXPECT_EQ(NumericError([&] { authoring::ReadEventRecord(file); }), "Invalid numeric input");
}

TEST_F(EventFile, NumbersOutOfReachAreBadNumbers) {
  // Varies X and the font size and keeps the other lines valid, so an error can come from those
  // two alone.
  const auto record = [](const std::string& x, const std::string& size) {
    return Lines({"Text", "Hi\r", "Blinds", "1", x, "0", "0", size, "Arial", "0", "0", "0", "0", "Left", "0"});
  };
  struct Case {
    std::string x;
    std::string size;
    std::string error;
  };
  // The font size may run from 1 to 1638, so 0 and 1639 lie just outside. For X, 2147483648 is one
  // more than an int can hold. Too large, negative and unreadable values end in the same message.
  const std::vector<Case> cases = {
      {"0", "1", "no error"},
      {"0", "1638", "no error"},
      {"0", "0", "Invalid numeric input"},
      {"0", "1639", "Invalid numeric input"},
      {"0", "-12", "Invalid numeric input"},
      {"ten", "12", "Invalid numeric input"},
      {"2147483648", "12", "Invalid numeric input"},
      {"0", "99999999999", "Invalid numeric input"},
  };
  for (const Case& c : cases) {
    TTextFile file(record(c.x, c.size));
    EXPECT_EQ(NumericError([&] { authoring::ReadEventRecord(file); }), c.error) << c.x << " " << c.size;
  }
}

TEST_F(EventFile, SaveWritesTheListIntoTheNamedFile) {
  Compose({{"Open window", "None", "Zoom", "1"}, {"Pause", "None", "None", "4"}, {"Music", "/m/a.mid", "None", "None"}});
  const std::string expected = Lines({"Open window", "Zoom", "1", "Pause", "4", "Music", "/m/a.mid"});
  const std::string path = folder.Path() + "card";
  // The answers stand in for the user's replies in the file dialog: a path is a choice, an empty
  // string is Cancel.
  session.FileAnswers = {path};
  authoring::Form1->Savescript1.Click();
  // Asserted before the first request is indexed.
  ASSERT_EQ(session.FileRequests.size(), 1u);
  EXPECT_EQ(session.FileRequests[0].Kind, TFileDialogKind::Save);
  EXPECT_EQ(session.FileRequests[0].Filter, "WEV Script (*.wev)|*.wev");
  EXPECT_EQ(session.FileRequests[0].DefaultExt, "wev");
  EXPECT_EQ(ReadWholeFile(path + ".wev"), expected);  // the default extension added

  // Cancel writes nothing; the dialog starts with the name last chosen.
  WriteWholeFile(path + ".wev", "kept");
  session.FileAnswers = {""};
  authoring::Form1->Savescript1.Click();
  // The remembered name includes the extension that was added, not the bare name typed the first
  // time.
  EXPECT_EQ(session.FileRequests[1].FileName, path + ".wev");
  EXPECT_EQ(ReadWholeFile(path + ".wev"), "kept");

  // An existing file is replaced without a question.
  session.FileAnswers = {path + ".wev"};
  authoring::Form1->Savescript1.Click();
  EXPECT_EQ(ReadWholeFile(path + ".wev"), expected);
  // Covers the whole test: none of the three clicks brought up a message box.
  EXPECT_TRUE(session.Boxes.empty());
  // Saving reads the list and leaves its rows as they were.
  EXPECT_EQ(List().Row(3), (TEventCells{"Music", "/m/a.mid", "None", "None"}));
}

TEST_F(EventFile, SaveThatFailsShowsTheFileErrorAndLeavesNoFile) {
  Compose({{"Open window", "None", "Zoom", "1"}});
  // The folder "missing" is not created, so the file cannot be opened for writing.
  session.FileAnswers = {folder.Path() + "missing/card.wev"};
  // RunHandler turns the escaping error into an error box, as the running program does. A bare
  // Click would let the exception out into the test.
  RunHandler([] { authoring::Form1->Savescript1.Click(); });
  ASSERT_EQ(session.Boxes.size(), 1u);
  EXPECT_EQ(session.Boxes[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(session.Boxes[0].Text, "File not found");
  EXPECT_FALSE(FileExists(folder.Path() + "missing/card.wev"));
}
