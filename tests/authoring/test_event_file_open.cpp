// Opening event list files: the list rebuilt from the records, the text pictures made
// again equal to the placed ones, and every failure leaving a consistent list.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/EventFile.h"
#include "authoring/Previews.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"
#include "support/GifFiles.h"
#include "support/PlacedText.h"
#include "support/TextFixtures.h"

using authoring::Form1;
using authoring::Form7;
using authoring::TColumn;
using authoring::TDataTexte;
using authoring::TEventCells;
using authoring::TEventList;

namespace {

// Pixel columns run from 0 to 63 and rows from 0 to 47, so x = kWidth or y = kHeight is the first
// place outside the picture, and kWidth - 1, kHeight - 1 the last one inside.
constexpr int kWidth = 64, kHeight = 48;

// Goes through Form1 at each call instead of keeping a reference, since RestartProgram tears the
// session down and builds another in the middle of a test.
TEventList& List() { return Form1->EventList; }

// The last line gets its line end too, and no lines give an empty file. A text message that
// already ends in CR therefore stands in the file as "Hi\r\r\n".
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The fifteen lines of a text record, in the order in which they are read. The CR added here ends
// the message, so an empty message is written as one lone CR.
std::vector<std::string> TextRecord(const std::string& message, int x, int y, int size, const std::string& shadow) {
  return {"Text", message + "\r", "Slide Up", "2", std::to_string(x), std::to_string(y), "255", std::to_string(size),
          "Arial", "1", "0", "0", "0", "Center", shadow};
}

std::vector<std::string> Join(const std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> lines;
  for (const auto& record : records) lines.insert(lines.end(), record.begin(), record.end());
  return lines;
}

// Colour index for a pixel: slanting bands five pixels wide along x. At (63, 47) it is 157 / 5 =
// 31, and 31 % 16 = 15, so the result stays within the sixteen palette entries as long as x and y
// are not negative. A text picture cut from a slightly wrong place then tends to show other
// colours.
int Bands(int x, int y) { return (x + 2 * y) / 5 % 16; }

// The list as the program may hold it at any time: titles, events or empty rows, and one
// empty last row; objects only on "Text" rows, which hold both theirs.
void ExpectConsistent(const std::string& context) {
  const TEventList& list = List();
  // A failed ASSERT leaves this helper but not the test that called it; here it keeps the loop
  // below from running on a list too short to hold a title row and an empty row.
  ASSERT_GE(list.RowCount(), 2) << context;
  EXPECT_EQ(list.Row(0), (TEventCells{"Effects Type", "Data", "Transition", "Timing"})) << context;
  const int last = list.RowCount() - 1;
  for (int row = 1; row <= last; ++row) {
    const TEventCells cells = list.Row(row);
    const bool text = cells.Kind == "Text";
    // A row without a kind must be blank in all its cells, so a record given up halfway may not
    // leave its data or timing behind.
    if (cells.Kind.empty()) {
      EXPECT_EQ(cells, TEventCells{}) << context << " row " << row;
    }
    if (row == last) {
      EXPECT_TRUE(cells.Kind.empty()) << context;
    }
    // Compared with text in both directions: a "Text" row must hold the object and another row
    // must not. The cast of a null pointer gives null, so a row without an object counts as false.
    EXPECT_EQ(dynamic_cast<TDataTexte*>(list.Object(TColumn::Kind, row)) != nullptr, text) << context << " row " << row;
    EXPECT_EQ(dynamic_cast<TGifFile*>(list.Object(TColumn::Data, row)) != nullptr, text) << context << " row " << row;
    for (TColumn column : {TColumn::Transition, TColumn::Timing})
      EXPECT_EQ(list.Object(column, row), nullptr) << context << " row " << row;
  }
  // Reading a file disables the main window and may use the placement window, so both have to be
  // back in their resting state whichever way the Open ended.
  EXPECT_TRUE(Form1->Enabled()) << context;
  EXPECT_FALSE(Form7->Visible()) << context;
}

class OpenTest : public ::testing::Test {
protected:
  // The members are set up before this body runs, so the folder and the program already exist when
  // the pictures are written.
  OpenTest() {
    background = WriteBackground(folder, "sea.gif", kWidth, kHeight, SixteenColours(), Bands);
    bitmap = folder.Path() + "sky.bmp";
    // The largest values are 63 * 3 = 189 and 47 * 5 = 235, so no colour part passes 255 and wraps
    // round.
    WriteWholeFile(bitmap, BmpBytes(kWidth, kHeight, [](int x, int y) { return RGB(x * 3, y * 5, 90); }));
  }

  // Returns the full path, so that a call can stand directly as the argument of Open.
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteWholeFile(folder.Path() + name, bytes);
    return folder.Path() + name;
  }

  // Opens path as the menu entry does: an error that escapes is shown in the error box.
  void Open(const std::string& path) {
    // The answer must be in place before the click, because the file dialog is asked during it.
    // Assigning the whole list also drops answers left over from an earlier step.
    program->FileAnswers = {path};
    RunHandler([] { Form1->Openscript1.Click(); });
  }

  // Counts error boxes alone; the notice about a picture that is not found is an information box
  // and has to be looked up in program->Boxes.
  std::vector<std::string> ErrorBoxes() const {
    std::vector<std::string> texts;
    for (const TMessageBox& box : program->Boxes)
      if (box.Type == TMsgDlgType::mtError) texts.push_back(box.Text);
    return texts;
  }

  // Declared before program, so it is destroyed after it: the files are still there while the
  // session closes.
  TPrivateFolder folder{"open-test-"};
  // The program as it runs now; a restart closes it and starts a fresh one.
  std::unique_ptr<TAuthoringSession> program = std::make_unique<TAuthoringSession>();
  // The reset comes first so that the old session is gone before the new one is built. Assigning
  // the new pointer alone would have both alive for a moment. The folder and its files stay.
  void RestartProgram() {
    program.reset();
    program = std::make_unique<TAuthoringSession>();
  }
  std::string background;
  std::string bitmap;
};

}  // namespace

// Seven records become rows 1 to 7; with the titles above and the empty row below, the list has
// nine rows. "Clear Text" in the file turns into the kind "Restore Background" in the list.
TEST_F(OpenTest, RecordsBecomeTheRowsInFileOrder) {
  Open(Write("card.wev", Lines(Join({{"Pause", "4"},
                                     {"Background", background, "Scroll Left ", "3"},
                                     {"Music", "/m/a.mid"},
                                     TextRecord("Hi", 5, 6, 10, "0"),
                                     {"Clear Text", "", "1"},
                                     {"Sound effect", "/s/b.wav"},
                                     {"Open window", "Zoom", "1"}}))));
  // ASSERT rather than EXPECT, since the lines below index the first request.
  ASSERT_EQ(program->FileRequests.size(), 1u);
  EXPECT_EQ(program->FileRequests[0].Kind, TFileDialogKind::Open);
  EXPECT_EQ(program->FileRequests[0].Filter, "WEV script (*.wev)|*.wev");
  EXPECT_EQ(program->FileRequests[0].DefaultExt, "wev");
  EXPECT_TRUE(program->Boxes.empty());
  const std::vector<TEventCells> expected = {
      {"Effects Type", "Data", "Transition", "Timing"},
      {"Pause", "None", "None", "4"},  // no "Open window" row but the file's own
      {"Background", background, "Scroll Left ", "3"},
      {"Music", "/m/a.mid", "None", "None"},
      {"Text", "Hi\r", "Slide Up", "2"},
      {"Restore Background", "", "", "1"},
      {"Sound effect", "/s/b.wav", "None", "None"},
      {"Open window", "None", "Zoom", "1"},
      {}};
  ASSERT_EQ(List().RowCount(), static_cast<int>(expected.size()));
  for (int row = 0; row < List().RowCount(); ++row) EXPECT_EQ(List().Row(row), expected[row]) << row;
  ExpectConsistent("open");
  EXPECT_EQ(Form1->BackgroundFile, background);
  // The text is the fourth record and so stands on row 4, which gives its picture file the number
  // 4. It is the newest entry in the list of temporary files.
  EXPECT_EQ(Form1->TempFiles.IndexOf(Form1->WorkPath + "Texte4.gif"), Form1->TempFiles.Count() - 1);

  // The dialog starts with the name last chosen; Cancel leaves the list as it is.
  program->FileAnswers = {""};
  // Clicked directly and not through RunHandler, so an error that escaped would reach the test
  // instead of an error box.
  Form1->Openscript1.Click();
  EXPECT_EQ(program->FileRequests[1].FileName, folder.Path() + "card.wev");
  EXPECT_EQ(List().Row(4), expected[4]);
  ASSERT_NE(List().Object(TColumn::Data, 4), nullptr);
}

TEST_F(OpenTest, EmptyFileAndLinesThatAreNoKeyword) {
  Open(Write("empty.wev", ""));
  EXPECT_EQ(List().RowCount(), 2);  // the titles and one empty row, without "Open window"
  ExpectConsistent("empty file");

  // A line that matches no keyword is a record of its own: an empty row, counted in the
  // row numbers that the text pictures' names carry.
  Open(Write("odd.wev", Lines(Join({{"Background", background, "Zoom", "1"}, {"pause"}, TextRecord("A", 1, 1, 8, "0"),
                                    {""}}))));
  // Titles, background, the unknown line, the text, the empty line and the closing empty row make
  // six. "pause" in small letters is not taken for "Pause": keywords are matched with their case.
  ASSERT_EQ(List().RowCount(), 6);
  EXPECT_EQ(List().Row(2), TEventCells{});
  EXPECT_EQ(List().Row(3).Kind, "Text");
  EXPECT_EQ(List().Row(4), TEventCells{});  // the empty line after the last record
  ExpectConsistent("odd lines");
  EXPECT_EQ(Form1->TempFiles.IndexOf(Form1->WorkPath + "Texte3.gif"), Form1->TempFiles.Count() - 1);
}

// The list from the first file must survive the failed second Open, so the old rows may not be
// dropped before the new file has been read from disk.
TEST_F(OpenTest, FileThatCannotBeReadChangesNothing) {
  Open(Write("card.wev", Lines({"Pause", "4", "Music", "/m/a.mid"})));
  Open(folder.Path() + "mistyped.wev");
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"File not found"});
  ASSERT_EQ(List().RowCount(), 4);
  EXPECT_EQ(List().Row(2), (TEventCells{"Music", "/m/a.mid", "None", "None"}));
  ExpectConsistent("missing file");
}

// Each case puts three good records on rows 1 to 3, then the failing one, then a further "Pause"
// that must not appear, since reading stops at the failure.
TEST_F(OpenTest, ReadingThatEndsEarlyKeepsTheRecordsBefore) {
  const std::string broken = Write("broken.gif", "GIF89a but nothing after");
  struct Case {
    const char* name;
    std::vector<std::string> failing;  // the record after a Background, a Text and a Pause
    std::string error;                 // in the error box, or "" for none
    std::string message;               // in an information box, or "" for none
  };
  // The first two records break off after the bad number, at the lines for x and y. The position
  // cases take the first column and row outside the picture, and the limits of int, where adding a
  // text's width or height to the position would overflow. The lowest int is written as a
  // subtraction because 2147483648 itself does not fit in an int.
  const std::vector<Case> cases = {
      {"bad number", {"Text", "Hi\r", "Blinds", "1", "twelve", "0"}, "Invalid numeric input", ""},
      {"huge number", {"Text", "Hi\r", "Blinds", "1", "0", "99999999999"}, "Invalid numeric input", ""},
      {"font too large", TextRecord("Hi", 0, 0, 1639, "0"), "Invalid numeric input", ""},
      {"font size 0", TextRecord("Hi", 0, 0, 0, "0"), "Invalid numeric input", ""},
      {"right of the picture", TextRecord("Hi", kWidth, 0, 10, "1"), "Invalid numeric input", ""},
      {"below the picture", TextRecord("Hi", 0, kHeight, 10, "0"), "Invalid numeric input", ""},
      {"far left", TextRecord("Hi", -2147483647 - 1, 0, 10, "0"), "Invalid numeric input", ""},
      {"far right", TextRecord("Hi", 2147483647, 2147483647, 10, "0"), "Invalid numeric input", ""},
      {"above the picture", TextRecord("Hi", 0, -400, 10, "0"), "Invalid numeric input", ""},
      {"missing background",
       Join({{"Background", folder.Path() + "gone.gif", "Zoom", "1"}, TextRecord("Hi", 0, 0, 10, "0")}), "",
       "The picture '" + folder.Path() + "gone.gif' has not been found."},
      {"broken background", Join({{"Background", broken, "Zoom", "1"}, TextRecord("Hi", 0, 0, 10, "0")}),
       "*", ""},
  };
  for (const Case& c : cases) {
    // All cases share one session, so boxes from the case before would be counted again.
    program->Boxes.clear();
    const std::vector<std::string> before =
        Join({{"Background", background, "Zoom", "1"}, TextRecord("Kept", 3, 4, 9, "1"), {"Pause", "2"}});
    Open(Write("fail.wev", Lines(Join({before, c.failing, {"Pause", "9"}}))));
    const bool replacedBackground = c.failing[0] == "Background";
    // A background is loaded when a text needs it, not when its own record is read. The bad
    // background thus stays as row 4 and the text after it fails on row 5; in the other cases the
    // text itself fails on row 4. The failed row remains as the empty last one, giving 6 or 5 rows
    // in all.
    const int failedRow = replacedBackground ? 5 : 4;
    EXPECT_EQ(List().RowCount(), failedRow + 1) << c.name;
    EXPECT_EQ(List().Row(2).Data, "Kept\r") << c.name;
    EXPECT_EQ(List().Row(3), (TEventCells{"Pause", "None", "None", "2"})) << c.name;
    ExpectConsistent(c.name);
    const std::vector<std::string> errors = ErrorBoxes();
    // "*" stands for one error box with any wording; the other cases compare the full list of
    // error texts, which also catches a second box.
    if (c.error == "*")
      EXPECT_EQ(errors.size(), 1u) << c.name;  // the loader's own message
    else
      EXPECT_EQ(errors, c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.name;
    if (!c.message.empty()) {
      ASSERT_EQ(program->Boxes.size(), 1u) << c.name;
      EXPECT_EQ(program->Boxes[0].Type, TMsgDlgType::mtInformation);
      EXPECT_EQ(program->Boxes[0].Caption, "Information");
      EXPECT_EQ(program->Boxes[0].Text, c.message);
    }
  }
}

// With no background row above the text, the search ends at the title row and takes its Data cell,
// whose title is "Data", for the file name. The text is then given up and the row before it stays.
TEST_F(OpenTest, TextBeforeAnyBackgroundLooksForThePictureData) {
  Open(Write("early.wev", Lines(Join({{"Pause", "1"}, TextRecord("Hi", 0, 0, 10, "0")}))));
  ASSERT_EQ(program->BoxTexts(), std::vector<std::string>{"The picture 'Data' has not been found."});
  EXPECT_EQ(Form1->BackgroundFile, "Data");
  EXPECT_EQ(List().RowCount(), 3);
  ExpectConsistent("text first");

  // A background whose data is "Previous" is passed over by the search too.
  program->Boxes.clear();
  Open(Write("previous.wev",
             Lines(Join({{"Background", "Previous", "Zoom", "1"}, TextRecord("Hi", 0, 0, 10, "0")}))));
  EXPECT_EQ(program->BoxTexts(), std::vector<std::string>{"The picture 'Data' has not been found."});
  EXPECT_EQ(List().RowCount(), 3);
}

TEST_F(OpenTest, MainWindowTakesNoInputWhileTheFileIsRead) {
  std::vector<bool> enabledAtBox;
  // This takes the place of the session's own box handler, so it has to record the boxes itself as
  // well as note the state of the main window.
  SetMessageBoxHandler([&](const TMessageBox& box) {
    enabledAtBox.push_back(Form1->Enabled());
    program->Boxes.push_back(box);
    return 0;
  });
  Open(Write("early.wev", Lines(TextRecord("Hi", 0, 0, 10, "0"))));
  // The fifth line, the x position, is no number. That error leaves the reading before it is
  // shown, while the missing picture of the first file is reported in the middle of it.
  Open(Write("bad.wev", Lines({"Text", "", "", "", "x"})));
  EXPECT_EQ(enabledAtBox, (std::vector<bool>{false, true}));  // the error box comes once the reading ended
  EXPECT_TRUE(Form1->Enabled());
}

namespace {

// Compares pictures by what they save, not by object. The cast to a reference throws std::bad_cast
// for an object of another type, so a wrong object cannot pass as a picture.
std::string GifFileBytes(TObject* object, const std::string& path) {
  dynamic_cast<TGifFile&>(*object).SaveToFile(path);
  return ReadWholeFile(path);
}

}  // namespace

TEST_F(OpenTest, SaveThenOpenGivesTheSameListAndTheSameTextPictures) {
  const std::vector<TEventCells> rows = {
      {"Open window", "None", "Slide right", "3"},
      {"Background", background, "Blinds", "2"},
      {"Text", "Happy\rBirthday\r", "Slide Up", "2"},
      {"Text", "", "Mosaic", "1"},
      {"Background", bitmap, "Scroll Left ", "4"},
      {"Text", "ab\rline two\r", "Slide Left ", "5"},
      {"Restore Background", "", "", "6"},
      {"Pause", "None", "None", "7"},
      {"Music", "/m/a.mid", "None", "None"},
      {"Sound effect", "/s/b.wav", "None", "None"}};
  // The first text is cut at the picture's right and bottom edges.
  const std::vector<TPlacedText> texts = {
      {3, "Happy\rBirthday\r", MakeFont("Arial", 12, clRed, {.Bold = true}), TAlignment::taCenter, true, 10, 20},
      {4, "", MakeFont("MS Sans Serif", 8, clWindowText, {}), TAlignment::taLeftJustify, false, 0, 0},
      {6, "ab\rline two\r", MakeFont("Arial", 9, clBlack, {.Italic = true, .Underline = true}),
       TAlignment::taRightJustify, true, 4, 10}};
  // Cutting the list down to its titles first discards the old rows; growing it then gives blank
  // rows: the titles, ten for the data and the empty last one, twelve in all.
  List().SetRowCount(1);
  List().SetRowCount(static_cast<int>(rows.size()) + 2);
  for (std::size_t i = 0; i < rows.size(); ++i) List().SetRow(static_cast<int>(i) + 1, rows[i]);
  // The texts on rows 3 and 4 lie on the GIF of row 2, the one on row 6 on the bitmap of row 5.
  // This must agree with the rows above, or the pictures made at opening would differ.
  for (const TPlacedText& text : texts) PlaceText(text, text.Row < 5 ? background : bitmap);
  // Kept as bytes because the picture objects go away with the session at the restart.
  std::vector<std::string> placedPictures;
  for (const TPlacedText& text : texts)
    placedPictures.push_back(GifFileBytes(List().Object(TColumn::Data, text.Row), folder.Path() + "placed.gif"));
  program->FileAnswers = {folder.Path() + "card.wev"};
  Form1->Savescript1.Click();

  // A fresh session holds none of the placed objects, so what is found after the Open can come
  // from the saved file and the pictures on disk alone.
  RestartProgram();
  program->FileAnswers = {folder.Path() + "card.wev"};
  Form1->Openscript1.Click();
  EXPECT_TRUE(program->Boxes.empty());
  ASSERT_EQ(List().RowCount(), static_cast<int>(rows.size()) + 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TEventCells expected = rows[i];
    if (expected.Kind == "Text" && expected.Data.empty()) expected.Data = "\r";  // an empty message comes back as one CR
    EXPECT_EQ(List().Row(static_cast<int>(i) + 1), expected) << i + 1;
  }
  ExpectConsistent("round trip");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TPlacedText& text = texts[i];
    const auto* placement = dynamic_cast<const TDataTexte*>(List().Object(TColumn::Kind, text.Row));
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->X, text.X);
    EXPECT_EQ(placement->Y, text.Y);
    // Both sides are font values, not pointers: the reopened text has a font object of its own.
    EXPECT_EQ(*placement->Font, text.Font);
    EXPECT_EQ(placement->Alignment, text.Alignment);
    EXPECT_EQ(placement->Shadow, text.Shadow);
    // Byte equality covers the position, the cut at the edges, the font and the palette at once,
    // and it relies on equal pictures being saved as equal bytes.
    EXPECT_EQ(GifFileBytes(List().Object(TColumn::Data, text.Row), folder.Path() + "rebuilt.gif"), placedPictures[i])
        << "row " << text.Row;
  }
  EXPECT_EQ(Form1->BackgroundFile, bitmap);
}

namespace {

// Lines that the records hold, and lines that break them.
std::vector<std::string> FuzzVocabulary(const std::vector<std::string>& paths) {
  // "Text" is listed three times to be drawn more often, as its record has the most to go wrong.
  // Numbers sit at and just past limits, such as 1639, a font size that is refused. The NUL string
  // needs its explicit length, or it would end before its first character.
  std::vector<std::string> words = {"Open window", "Pause", "Music", "Sound effect", "Background", "Clear Text", "Text",
                                    "Text", "Text", "Restore Background", "text", "Previous", "Data", "", "", "|",
                                    "Hi|there", "Zoom", "Slide Up", "Scroll Left ", "0", "1", "2", "8", "12", "-3",
                                    "1638", "1639", "40", "-40", "99999999999", "$7FFFFFFF", "$1F", "-2147483648",
                                    "2147483647", "1 ", " 1", "true", "Left", "Right", "Center", "Arial", "\n", "a\nb",
                                    std::string(300, '9'), std::string("\0", 1)};
  words.insert(words.end(), paths.begin(), paths.end());
  return words;
}

std::string RandomLine(std::mt19937& random) {
  const char alphabet[] = "\r\n|$-+0123456789 abcTx\t\x01\x7f\xe9";
  std::string line(std::uniform_int_distribution<int>(0, 20)(random), ' ');
  // sizeof counts the closing NUL of the literal, so the last usable index is sizeof - 2. The
  // alphabet holds CR and LF, so one random line may be read as several.
  for (char& c : line) c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 2)(random)];
  return line;
}

// Records of every kind, each line of them kept, swapped for a line of the vocabulary or
// for random bytes, with random line ends.
std::string RandomFile(std::mt19937& random, const std::vector<std::string>& vocabulary,
                       const std::vector<std::string>& paths) {
  // The source must not be empty, since size() - 1 would wrap round to a huge index.
  const auto pick = [&](const auto& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
  const std::vector<std::vector<std::string>> records = {
      {"Open window", "Zoom", "1"}, {"Pause", "3"}, {"Music", "/m/a.mid"}, {"Sound effect", "/s/b.wav"},
      {"Clear Text", "", "2"},      {"Background", "", "Zoom", "1"},       TextRecord("Hi|there", 3, 4, 12, "1"),
      TextRecord("", 30, 2, 40, "0")};
  // Drawn for 5 lines in 100, and four of the seven entries are the normal CR LF, so about 2 lines
  // in 100 get an odd end. The empty entry joins a line to the next one.
  const char* const ends[] = {"\r\n", "\r\n", "\r\n", "\r\n", "\r", "\n", ""};
  std::string bytes;
  const int count = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> record = pick(records);
    // The record's data is left blank in the table and filled in here, so that backgrounds vary
    // between good, broken, missing and "Previous".
    if (record[0] == "Background") record[1] = pick(paths);
    for (std::string& line : record) {
      if (chance(10)) line = pick(vocabulary);
      // Comes after the swap for a vocabulary word and overrides it when both strike the same
      // line.
      if (chance(3)) line = RandomLine(random);
      bytes += line;
      bytes += chance(95) ? "\r\n" : ends[std::uniform_int_distribution<std::size_t>(0, std::size(ends) - 1)(random)];
    }
  }
  return bytes;
}

// Both ends are possible: a cut at 0 gives an empty file, a cut at size() the whole one. A cut may
// also fall between the CR and LF of a line end.
std::string Truncated(std::mt19937& random, const std::string& bytes) {
  return bytes.substr(0, std::uniform_int_distribution<std::size_t>(0, bytes.size())(random));
}

// A few bytes replaced, dropped or doubled.
std::string Damaged(std::mt19937& random, std::string bytes) {
  const int edits = std::uniform_int_distribution<int>(1, 4)(random);
  // Erasing can use up a short input, and the range 0 to size() - 1 does not exist for an empty
  // string, so the loop stops there.
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random);
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
      case 0: bytes[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)); break;
      case 1: bytes.erase(at, 1); break;
      case 2: bytes.insert(at, 1, bytes[at]); break;
    }
  }
  return bytes;
}

}  // namespace

TEST_F(OpenTest, MalformedFilesNeverBreakTheList) {
  const std::string broken = Write("broken.gif", "GIF89a\x10\x00\x10\x00\x80");
  const std::string missing = folder.Path() + "missing.gif";
  // The good GIF is listed twice, so that more of the random files get as far as making text
  // pictures.
  const std::vector<std::string> paths = {background, background, bitmap, broken, missing, "Previous"};
  const std::vector<std::string> vocabulary = FuzzVocabulary(paths);
  // A well-formed file to cut and damage, with both kinds of background, an empty message and a
  // last text that starts on the picture's bottom right pixel.
  const std::string valid = Lines(Join({{"Open window", "Zoom", "1"},
                                        {"Background", background, "Blinds", "2"},
                                        TextRecord("Happy|Birthday", 10, 20, 12, "1"),
                                        {"Pause", "3"},
                                        {"Background", bitmap, "Zoom", "1"},
                                        TextRecord("", 0, 0, 8, "0"),
                                        {"Clear Text", "", "4"},
                                        {"Music", "/m/a.mid"},
                                        TextRecord("x", kWidth - 1, kHeight - 1, 30, "1")}));
  // The fixed seed gives the same files in each execution with the same standard library, so a
  // reported run number can be repeated.
  std::mt19937 random(20261221);
  // 200 runs for each way of making a file. The program is not restarted between them, so each
  // file is opened over the list that the one before left, good or cut short.
  for (int run = 0; run < 600; ++run) {
    std::string bytes;
    switch (run % 3) {
      case 0: bytes = RandomFile(random, vocabulary, paths); break;
      case 1: bytes = Truncated(random, valid); break;
      case 2: bytes = Damaged(random, valid); break;
    }
    Open(Write("fuzz.wev", bytes));
    ExpectConsistent("run " + std::to_string(run));
    // Stops at the first bad run and prints its bytes in escaped form; later runs would start from
    // a list already known to be wrong.
    if (HasFailure()) {
      ADD_FAILURE() << "run " << run << " opened:\n" << ::testing::PrintToString(bytes);
      break;
    }
  }
}

// The GIF reader lets messages through once per row, so the rows it decodes tell how
// often a background is loaded: once for all the texts above which it is in force, and
// again only where another background row comes into force.
TEST_F(OpenTest, EachBackgroundIsLoadedOnceForTheTextsAboveWhichItIsInForce) {
  int decodedRows = 0;
  AppHooks::InstallProcessMessages([&] { ++decodedRows; });
  const std::string card = Write("card.wev", Lines(Join({{"Background", background, "Zoom", "1"},
                                                         TextRecord("A", 1, 1, 8, "0"),
                                                         TextRecord("B", 5, 9, 10, "1"),
                                                         {"Pause", "2"},
                                                         TextRecord("C", 20, 4, 8, "0"),
                                                         {"Background", bitmap, "Zoom", "1"},
                                                         TextRecord("D", 2, 2, 8, "1"),
                                                         {"Background", "Previous", "Zoom", "1"},
                                                         TextRecord("E", 3, 3, 8, "0"),
                                                         {"Background", background, "Zoom", "1"},
                                                         TextRecord("F", 7, 7, 8, "0")})));
  Open(card);
  EXPECT_TRUE(program->Boxes.empty());
  // 2 * 48 = 96 rows. A, B and C share the load for row 1. E, below "Previous", still uses the
  // bitmap of row 6. F needs the GIF again because row 10 came into force after the bitmap,
  // although it names the same file as row 1.
  EXPECT_EQ(decodedRows, 2 * kHeight);  // rows 1 and 10; the bitmap of row 6 decodes no GIF
  ASSERT_EQ(List().RowCount(), 13);
  ExpectConsistent("open");
  // Each Open reads its backgrounds afresh.
  Open(card);
  // 96 more rows make 192: no picture is carried over from one Open to the next.
  EXPECT_EQ(decodedRows, 4 * kHeight);
  // The handler refers to the local counter, so it has to be removed before the test returns.
  AppHooks::InstallProcessMessages(nullptr);
}

// SIGTERM, SIGINT or SIGHUP while a file is opened: the Open gives up at its next step and
// shows nothing, the placement window hidden and the main window as it was.
TEST_F(OpenTest, APendingTerminationEndsTheOpenAtItsNextStep) {
  const std::string card = Write("card.wev", Lines(Join({{"Pause", "4"},
                                                         {"Background", background, "Zoom", "1"},
                                                         TextRecord("A", 1, 1, 8, "0"),
                                                         TextRecord("B", 2, 2, 8, "0")})));
  struct Case {
    const char* name;
    int atRow;  // the termination comes at this decoded row; 0: before the Open
    int rowCount;
  };
  // Stopped before reading, the list keeps its titles, the "Music" row and the empty row: 3.
  // Stopped at the third decoded row, it has "Pause" and "Background" between titles and empty
  // row: 4, with the text that asked for the picture left out.
  for (const Case& c : {Case{"before the file is read", 0, 3}, Case{"while a background is decoded", 3, 4}}) {
    SCOPED_TRACE(c.name);
    // Opened before the counter is installed and before any termination is asked for, so each case
    // starts from the same known list.
    Open(Write("before.wev", Lines({"Music", "/m/a.mid"})));
    int decodedRows = 0;
    AppHooks::InstallProcessMessages([&] {
      // The count is raised before the comparison and so starts at 1; with atRow 0 this does not
      // fire, and the request is made before the Open instead.
      if (++decodedRows == c.atRow) AppHooks::RequestTermination();
    });
    if (c.atRow == 0) AppHooks::RequestTermination();
    Open(card);
    // The request stays pending until it is cleared; left standing, it would also end the first
    // Open of the next case.
    AppHooks::ClearTerminationRequest();
    AppHooks::InstallProcessMessages(nullptr);
    // Equal counts show that no further row is decoded once the termination is pending: none in
    // the first case, three of 48 in the second.
    EXPECT_EQ(decodedRows, c.atRow);
    EXPECT_TRUE(program->Boxes.empty());
    EXPECT_EQ(List().RowCount(), c.rowCount);
    // The last row is the empty one, so rowCount - 2 is the last filled row: row 1 in the first
    // case, row 2 in the second.
    EXPECT_EQ(List().Row(c.rowCount - 2).Kind, c.atRow == 0 ? "Music" : "Background");
    ExpectConsistent(c.name);
  }
}
