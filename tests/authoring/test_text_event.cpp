// A text event from the text dialog to the click on the placement window: the checks of
// OK, the row it writes, the placement, the row's text picture and placement record,
// editing a text row, and the failed background.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QTest>

#include "authoring/Previews.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "support/AuthoringSession.h"
#include "support/PlacedText.h"
#include "support/TextFixtures.h"

using namespace authoring;

namespace {

constexpr int kWidth = 120, kHeight = 80;
const char* const kPlaceText = "Now place the text on the background";

// The bands run diagonally, so a shift in either direction shows up in a pixel comparison. At (13,
// 1) the sum is 15, which gives colour 3; coordinates must not be negative, or the remainder could
// be a negative index.
int Bands(int x, int y) { return (x + 2 * y) / 5 % 16; }

TFont ArialBold(int size, TColor colour) {
  TFont font;
  font.Name = "Arial";
  font.Size = size;
  font.Color = colour;
  font.Style.Bold = true;
  return font;
}

class TextEventTest : public ::testing::Test {
protected:
  // Members are built in the order of their declaration: session, folder, then background, whose
  // file is written into the folder and so needs it to exist already.
  TextEventTest()
      : folder("text-event-"),
        background(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands)) {}

  static TEventList& List() { return Form1->EventList; }
  static TColor Background(int x, int y) { return SixteenColours()[static_cast<std::size_t>(Bands(x, y))]; }

  // Appends a row as a dialog's OK does at the empty last row.
  static void Append(const TEventCells& cells) {
    // PlaceRow acts on EditMode and EditRow, so both are set first. A cleared list counts 3 rows,
    // so the first event lands on row 2 and the count becomes 4; this is why most tests put their
    // text at row 3, right after the background.
    List().EditMode = false;
    List().EditRow = List().RowCount() - 1;
    List().PlaceRow(cells);
  }
  void AppendBackground() { Append({Kind::Background, background, "Blinds", "2"}); }

  static void Select(int row) { Form1->StringGrid1.SetRow(row); }

  // Insert, then the chooser's "&Text Message", with row selected.
  static void OpenForInsert(int row) {
    Select(row);
    Form1->Button1Click(nullptr);
    Form10->Button2Click(nullptr);
  }
  static void OpenForEdit(int row) {
    Select(row);
    // Editing goes through the grid's double click on the selected row, so the selection must be
    // set first. RunHandler keeps an exception inside the handler from ending the test.
    RunHandler([] { Form1->StringGrid1DblClick(nullptr); });
  }

  // The message, the first transition and a font the captures can see.
  static void Write(const std::vector<std::string>& lines, const TFont& font = ArialBold(12, clRed)) {
    // Sets the message, font and transition but leaves the timing, the shadow box and the
    // alignment as they are, so a test that needs other values sets them itself. The old lines go
    // first because AddLine appends.
    Form3->Memo1.ClearLines();
    for (const std::string& line : lines) Form3->Memo1.AddLine(line);
    Form3->Memo1.SetFont(font);
    Form3->ComboBox1.SetItemIndex(0);
  }
  // OK as a press of the button runs it: an exception goes to the default error box.
  static void PressOk() { RunHandler([] { Form3->Button2Click(nullptr); }); }

  static void MoveTo(int x, int y) { Form7->Image1MouseMove(&Form7->Image1, {}, x, y); }
  static void Click(int x, int y) {
    Form7->Image1MouseDown(&Form7->Image1, TMouseButton::mbLeft, {}, x, y);
  }
  // The move has to come first: it is what carries the label to (x, y), and the click then fixes
  // the label where it stands.
  static void PlaceAt(int x, int y) {
    MoveTo(x, y);
    Click(x, y);
  }

  // Null when the cell holds no object or one of another type. The pointer is only borrowed from
  // the list; tests compare it to tell whether a row kept its very object.
  static TDataTexte* Placement(int row) { return dynamic_cast<TDataTexte*>(List().Object(TColumn::Kind, row)); }
  static TGifFile* Picture(int row) { return dynamic_cast<TGifFile*>(List().Object(TColumn::Data, row)); }

  // A text inserted below the background and placed; its placement.
  const TDataTexte* PlacedText() {
    AppendBackground();
    OpenForInsert(3);
    Write({"placed"});
    PressOk();
    PlaceAt(6, 6);
    return Placement(3);
  }

  std::vector<std::string> BoxTexts() const { return session.BoxTexts(); }

  TAuthoringSession session;
  TPrivateFolder folder;
  std::string background;
};

}  // namespace

// The memo is filled before the dialog opens, so the last check shows that opening for an
// insertion does not clear a message typed earlier.
TEST_F(TextEventTest, ChooserOpensTheDialogForAnInsertionKeepingItsMessage) {
  AppendBackground();
  Form3->Memo1.AddLine("kept");
  OpenForInsert(3);
  EXPECT_TRUE(Form3->Visible());
  EXPECT_FALSE(Form10->Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_FALSE(List().EditMode);
  EXPECT_EQ(List().EditRow, 3);
  EXPECT_EQ(Form3->Memo1.Lines(), std::vector<std::string>{"kept"});
}

// One way for OK to refuse: whether a transition is chosen, the timing text, the rows above the
// text, and the message expected.
struct CheckCase {
  const char* Name;
  bool Transition;
  const char* Timing;
  std::vector<TEventCells> Rows;  // above the text
  const char* Message;
};

// GoogleTest finds this by argument type and prints the case's name in a failure in place of the
// raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.Name; }

class OkCheckTest : public TextEventTest, public ::testing::WithParamInterface<CheckCase> {};

// Each case breaks one condition and meets the others, so the message can only come from the check
// it names. In the last case a background row does exist, but its cell says "Previous" and names
// no picture, and that does not count.
const CheckCase kCheckCases[] = {
    {"NoTransition", false, "1", {{Kind::Background, "/x.gif", "Blinds", "1"}}, "You must select a transition for this event."},
    {"NoTiming", true, "", {{Kind::Background, "/x.gif", "Blinds", "1"}}, "You must select a timing for this event."},
    {"NoBackground", true, "1", {{Kind::Pause, "None", "None", "1"}}, "You must select a background before entering any text."},
    {"OnlyAPreviousBackground",
     true,
     "1",
     {{Kind::Background, "Previous", "Blinds", "1"}},
     "You must select a background before entering any text."},
};

TEST_P(OkCheckTest, FailedCheckShowsItsMessageAndWritesNothing) {
  const CheckCase& c = GetParam();
  for (const TEventCells& row : c.Rows) Append(row);
  // Counted after the case's rows are in, so rows - 1 is the empty last row. With one row above,
  // the count is 4 and the text would go to row 3.
  const int rows = List().RowCount();
  OpenForInsert(rows - 1);
  Write({"Hello"});
  // Must follow Write, which selects the first transition; -1 takes the selection away again.
  if (!c.Transition) Form3->ComboBox1.SetItemIndex(-1);
  Form3->SpinEdit1.SetText(c.Timing);
  PressOk();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Message});
  EXPECT_EQ(session.Boxes.at(0).Caption, "Information");
  // The refusal leaves no trace: same row count, the dialog still open over the disabled main
  // window, and no placement begun.
  EXPECT_EQ(List().RowCount(), rows);
  EXPECT_TRUE(Form3->Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_FALSE(Form7->Visible());
  EXPECT_FALSE(Form7->Placing);
}

INSTANTIATE_TEST_SUITE_P(Checks, OkCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextEventTest, OkWritesTheRowAndHandsOverToThePlacementWindow) {
  AppendBackground();
  OpenForInsert(3);
  Write({"Hello", "&World"});
  Form3->SpinEdit1.SetText("7");
  PressOk();
  // Each memo line ends in a carriage return, the last one too, so two lines give two of them. The
  // ampersand stays a plain character and is not taken as an accelerator mark.
  EXPECT_EQ(List().Row(3), (TEventCells{Kind::Text, "Hello\r&World\r", "Slide Down", "7"}));
  EXPECT_EQ(List().RowCount(), 5);
  EXPECT_EQ(Placement(3), nullptr) << "the objects come with the click";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPlaceText});
  EXPECT_FALSE(Form3->Visible());
  // The main window stays disabled although the dialog has closed, because the insertion is not
  // over until the click on the placement window.
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_TRUE(Form7->Visible());
  EXPECT_TRUE(Form7->Placing);
  EXPECT_EQ(Form7->ClientWidth(), kWidth);
  EXPECT_EQ(Form7->ClientHeight(), kHeight);
  const TLabel& label = Form7->Label1;
  EXPECT_TRUE(label.Visible());
  EXPECT_EQ(label.Caption(), "Hello\r&World\r");
  EXPECT_EQ(label.Font(), ArialBold(12, clRed));
}

TEST_F(TextEventTest, TextFollowsThePointerOverThePictureAndOverTheLabel) {
  AppendBackground();
  OpenForInsert(3);
  Write({"Hello"});
  PressOk();
  MoveTo(30, 20);
  EXPECT_EQ(Form7->Label1.Left(), 30);
  EXPECT_EQ(Form7->Label1.Top(), 20);
  // Over the label the handler gets coordinates relative to the label, so they add to its
  // position: 30 + 4 = 34 and 20 + 3 = 23. Taken as window coordinates they would make the text
  // jump to (4, 3).
  Form7->Label1MouseMove(&Form7->Label1, {}, 4, 3);  // on the label: label coordinates
  EXPECT_EQ(Form7->Label1.Left(), 34);
  EXPECT_EQ(Form7->Label1.Top(), 23);
}

TEST_F(TextEventTest, ClickFixesTheTextAndTheRowKeepsItsPictureAndPlacement) {
  AppendBackground();
  OpenForInsert(3);
  Write({"Hello", "World"});
  Form3->RadioButton2.SetChecked(true);
  Form3->RadioButton2Click(nullptr);
  PressOk();
  MoveTo(5, 5);
  // The press falls on the label itself and uses the right button: both must fix the text just as
  // a left click on the picture does. At (0, 0) of the label the position stays (5, 5).
  Form7->Label1MouseDown(&Form7->Label1, TMouseButton::mbRight, {}, 0, 0);
  EXPECT_FALSE(Form7->Placing);
  EXPECT_FALSE(Form7->Visible());
  EXPECT_TRUE(Form1->Enabled());

  const TDataTexte* placement = Placement(3);
  ASSERT_NE(placement, nullptr);
  EXPECT_EQ(placement->X, 5);
  EXPECT_EQ(placement->Y, 5);
  EXPECT_EQ(*placement->Font, ArialBold(12, clRed));
  EXPECT_EQ(placement->Alignment, TAlignment::taCenter);
  EXPECT_FALSE(placement->Shadow);
  ASSERT_NE(Picture(3), nullptr);
  const TPixels pixels = PixelsOf(*Picture(3));
  // The stored picture must match what the window's canvas holds in the capture rectangle, even
  // though the window is hidden by now.
  EXPECT_EQ(pixels, PixelsOf(Form7->Canvas(), Form7->CaptureRect()));
  // The two extra columns leave room for a shadow, which falls two pixels to the right.
  EXPECT_EQ(pixels.Width, Form7->Label1.Width() + 2);
  EXPECT_NE(std::count(pixels.Colours.begin(), pixels.Colours.end(), clRed), 0);
  EXPECT_EQ(Form1->TempFiles.IndexOf(Form1->WorkPath + "Texte3.gif"), Form1->TempFiles.Count() - 1);

  // A later press on the window, with nothing being placed, does nothing.
  Click(50, 50);
  // The same pointer as before shows that the stray press did not build a new record for the row.
  EXPECT_EQ(Placement(3), placement);
}

TEST_F(TextEventTest, ClickRightAfterAMoveCapturesTheLabelWhereItNowStands) {
  AppendBackground();
  OpenForInsert(3);
  Write({"Hi"});
  PressOk();
  MoveTo(10, 10);
  (void)Form7->Canvas();  // shown there
  // The canvas was last drawn with the label at (10, 10). A capture that took those old pixels at
  // (60, 40) would hold background without any red.
  PlaceAt(60, 40);        // no repaint between the move and the click
  const TPixels pixels = PixelsOf(*Picture(3));
  ASSERT_EQ(Placement(3)->X, 60);
  EXPECT_NE(std::count(pixels.Colours.begin(), pixels.Colours.end(), clRed), 0);
  // Draws the window afresh, so the picture taken at the click is compared with the label truly
  // shown at its new place.
  Form7->Repaint();
  EXPECT_EQ(pixels, PixelsOf(Form7->Canvas(), Form7->CaptureRect()));
}

// The label is where the last text left it until the pointer moves: a click with no move
// before it places the text at the click all the same.
TEST_F(TextEventTest, ClickWithoutAMovePlacesTheTextAtTheClick) {
  Append({Kind::Background, WriteBackground(folder, "small.gif", 40, 30, SixteenColours(), Bands), "Blinds", "1"});
  Append({Kind::Background, WriteBackground(folder, "large.gif", 300, 200, SixteenColours(), Bands), "Blinds", "1"});
  OpenForInsert(4);
  Write({"first"});
  PressOk();
  PlaceAt(250, 150);
  OpenForInsert(3);
  Write({"second"});
  PressOk();
  ASSERT_EQ(Form7->ClientWidth(), 40);
  RunHandler([] { Click(12, 9); });
  EXPECT_EQ(session.BoxTexts(), (std::vector<std::string>{kPlaceText, kPlaceText}));
  EXPECT_FALSE(Form7->Visible());
  EXPECT_TRUE(Form1->Enabled());
  ASSERT_NE(Placement(3), nullptr);
  EXPECT_EQ(Placement(3)->X, 12);
  EXPECT_EQ(Placement(3)->Y, 9);
  ASSERT_NE(Picture(3), nullptr);
  EXPECT_EQ(PixelsOf(*Picture(3)), PixelsOf(Form7->Canvas(), Form7->CaptureRect()));
  // On the label, the click's label coordinates are turned into picture ones.
  OpenForEdit(3);
  PressOk();
  RunHandler([] { Form7->Label1MouseDown(&Form7->Label1, TMouseButton::mbLeft, {}, 3, 2); });
  ASSERT_NE(Placement(3), nullptr);
  EXPECT_EQ(Placement(3)->X, 15);
  EXPECT_EQ(Placement(3)->Y, 11);
}

// A capture that fails ends as a background that cannot be loaded does: its error shown
// once, the row given back, the placement window gone and the main window usable.
TEST_F(TextEventTest, CaptureThatFailsGivesTheRowBackAndLeavesTheProgramUsable) {
  const TDataTexte* placement = PlacedText();
  const TEventCells placed = List().Row(3);
  const int rows = List().RowCount();
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit);
    session.Boxes.clear();
    if (edit)
      OpenForEdit(3);
    else
      OpenForInsert(3);
    Write({"lost"});
    PressOk();
    // Outside the picture, where the capture takes no column.
    RunHandler([] { Click(kWidth + 5, 5); });
    ASSERT_EQ(session.Boxes.size(), 2u);
    EXPECT_EQ(session.Boxes[1].Type, TMsgDlgType::mtError);
    EXPECT_EQ(List().RowCount(), rows);
    EXPECT_EQ(List().Row(3), placed);
    EXPECT_EQ(Placement(3), placement);
    EXPECT_FALSE(Form7->Visible());
    EXPECT_FALSE(Form7->Placing);
    EXPECT_TRUE(Form1->Enabled());
  }
}

TEST_F(TextEventTest, TextPastThePicturesEdgesIsCutThereAndKeepsItsCorner) {
  AppendBackground();
  OpenForInsert(3);
  Write({"A text that reaches past the edge", "and a second line"});
  PressOk();
  // The corner goes to (90, 68) on a picture of 120 by 80, which leaves 30 columns and 12 rows for
  // the capture. The stored position must remain the corner itself and not be pushed back to make
  // the text fit.
  PlaceAt(kWidth - 30, kHeight - 12);
  EXPECT_EQ(Placement(3)->X, kWidth - 30);
  EXPECT_EQ(Placement(3)->Y, kHeight - 12);
  const TPixels pixels = PixelsOf(*Picture(3));
  EXPECT_EQ(pixels.Width, 30);
  EXPECT_EQ(pixels.Height, 12);
}

TEST_F(TextEventTest, EmptyMemoGivesAnEmptyMessageAndAPictureOfBackgroundOnly) {
  AppendBackground();
  OpenForInsert(3);
  Write({});
  PressOk();
  EXPECT_EQ(List().Cell(TColumn::Data, 3), "");
  PlaceAt(20, 30);
  const TPixels pixels = PixelsOf(*Picture(3));
  // An empty caption has no width, so only the two extra columns remain. The height is still that
  // of a line, which keeps the picture from being empty.
  EXPECT_EQ(pixels.Width, 2);
  EXPECT_GT(pixels.Height, 0);
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) EXPECT_EQ(pixels.At(x, y), Background(20 + x, 30 + y));
}

TEST_F(TextEventTest, LongLineWrapsIntoTwoMessageLinesAndTwoLinesOfPicture) {
  AppendBackground();
  OpenForInsert(3);
  Write({"A line much longer than the memo is wide, so that it wraps"}, ArialBold(14, clRed));
  PressOk();
  const std::string& message = List().Cell(TColumn::Data, 3);
  // One line was typed, so a second carriage return can only come from the wrap: the message
  // stores the lines as the memo shows them.
  EXPECT_GE(std::count(message.begin(), message.end(), '\r'), 2);
  EXPECT_EQ(Form7->Label1.Caption(), message);
  // Measures one line with a temporary label in the same font, so the test depends on no fixed
  // pixel height. The probe is gone again before the text is placed.
  const int oneLine = [] {
    TLabel probe(*Form7);
    probe.SetFont(ArialBold(14, clRed));
    probe.SetCaption("A");
    return probe.Height();
  }();
  PlaceAt(0, 0);
  EXPECT_GE(PixelsOf(*Picture(3)).Height, 2 * oneLine);
}

TEST_F(TextEventTest, InsertingAddsExactlyOneRowWhereverItGoes) {
  // With three events in rows 2 to 4 and the empty row at 5, these are the places right after the
  // background, between the other two events, and at the end. Row 2 is left out, since no
  // background would stand above the text.
  for (const int at : {3, 4, 5}) {
    SCOPED_TRACE(at);
    // Each pass starts from an empty list; otherwise the rows of the pass before would shift the
    // positions.
    List().Reset();
    AppendBackground();
    Append({Kind::Pause, "None", "None", "1"});
    Append({Kind::Music, "/m.mid", "None", "None"});
    std::vector<TEventCells> before;
    for (int r = 0; r < List().RowCount(); ++r) before.push_back(List().Row(r));
    OpenForInsert(at);
    Write({"In"});
    PressOk();
    PlaceAt(3, 3);
    ASSERT_EQ(List().RowCount(), static_cast<int>(before.size()) + 1);
    EXPECT_EQ(List().Cell(TColumn::Kind, at), Kind::Text);
    // Rows above the insertion keep their number and the others move down by one. With at = 4, old
    // rows 0 to 3 stay and old rows 4 and 5 are found at 5 and 6.
    for (int r = 0; r < static_cast<int>(before.size()); ++r)
      EXPECT_EQ(List().Row(r < at ? r : r + 1), before[static_cast<std::size_t>(r)]) << r;
    EXPECT_EQ(List().SelectedRow, at + 1) << "the selection stays on the row it was on";
  }
}

TEST_F(TextEventTest, DoubleClickFillsTheDialogFromTheTextRow) {
  AppendBackground();
  OpenForInsert(3);
  Write({"one", "two", "three"}, ArialBold(16, clBlue));
  Form3->CheckBox1.SetChecked(true);
  Form3->RadioButton3.SetChecked(true);
  Form3->RadioButton3Click(nullptr);
  Form3->ComboBox1.SetItemIndex(4);
  PressOk();
  PlaceAt(8, 8);
  // The dialog shows something else before the row is opened.
  Write({"other"}, ArialBold(9, clLime));
  Form3->CheckBox1.SetChecked(false);
  Form3->Memo1.SetAlignment(TAlignment::taLeftJustify);
  Form3->SpinEdit1.SetText("9");

  OpenForEdit(3);
  EXPECT_TRUE(Form3->Visible());
  EXPECT_TRUE(List().EditMode);
  EXPECT_EQ(List().EditRow, 3);
  EXPECT_EQ(Form3->Left(), Form1->Left());
  EXPECT_EQ(Form3->Memo1.Lines(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(Form3->Memo1.Font(), ArialBold(16, clBlue));
  EXPECT_EQ(Form3->Memo1.Alignment(), TAlignment::taRightJustify);
  EXPECT_TRUE(Form3->CheckBox1.Checked());
  EXPECT_EQ(Form3->ComboBox1.Text(), "Blinds");
  // The text was inserted without setting a timing and its row holds "1", so the "9" left in the
  // dialog has to be replaced.
  EXPECT_EQ(Form3->SpinEdit1.Text(), "1");
}

// The radio buttons show the alignment of the row opened, whatever they showed before.
TEST_F(TextEventTest, DoubleClickChecksTheRadioButtonOfTheRowsAlignment) {
  AppendBackground();
  TRadioButton* const buttons[] = {&Form3->RadioButton1, &Form3->RadioButton2, &Form3->RadioButton3};
  const TAlignment alignments[] = {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify};
  for (int i = 0; i < 3; ++i) {
    OpenForInsert(List().RowCount() - 1);
    Write({"aligned"});
    Form3->Memo1.SetAlignment(alignments[i]);
    PressOk();
    PlaceAt(4, 4);
  }
  for (int row = 3; row < 6; ++row) {
    SCOPED_TRACE(row);
    const int expected = row - 3;
    const int other = (expected + 1) % 3;
    buttons[other]->SetChecked(true);
    Form3->Memo1.SetAlignment(alignments[other]);
    OpenForEdit(row);
    EXPECT_EQ(Form3->Memo1.Alignment(), alignments[expected]);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(buttons[b]->Checked(), b == expected) << b;
    Form3->Button3Click(nullptr);
  }
}

TEST_F(TextEventTest, EditingRewritesTheRowInPlaceAndTheClickReplacesItsObjects) {
  AppendBackground();
  Append({Kind::Pause, "None", "None", "1"});
  OpenForInsert(3);
  Write({"first"});
  PressOk();
  PlaceAt(4, 4);
  const TDataTexte* first = Placement(3);
  const int rows = List().RowCount();

  OpenForEdit(3);
  // The dialog is not touched between opening and OK, so this also shows that reading a row and
  // writing it back loses nothing: the message gains no extra carriage return.
  PressOk();  // unchanged: the same cells again
  EXPECT_EQ(List().RowCount(), rows);
  EXPECT_EQ(List().Row(3), (TEventCells{Kind::Text, "first\r", "Slide Down", "1"}));
  EXPECT_EQ(List().Cell(TColumn::Kind, 4), Kind::Pause);
  EXPECT_EQ(Placement(3), first) << "until the click the row keeps its objects";

  PlaceAt(40, 30);
  ASSERT_NE(Placement(3), nullptr);
  // The new position is the proof that the record was replaced. Comparing with the old pointer
  // would prove little, since the address of a freed object can be used again.
  EXPECT_EQ(Placement(3)->X, 40);
  EXPECT_EQ(Placement(3)->Y, 30);
  EXPECT_EQ(List().RowCount(), rows);
}

namespace {

// Keys typed into the memo: text, and "<Enter>" or "<Shift+Enter>".
struct RoundTripCase {
  const char* Name;
  std::vector<std::string> Keys;
  const char* Cell;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.Name; }

class RoundTripTest : public TextEventTest, public ::testing::WithParamInterface<RoundTripCase> {};

const RoundTripCase kRoundTripCases[] = {
    {"Enter", {"abc", "<Enter>", "def"}, "abc\rdef\r"},
    {"ShiftEnterBreaksTheLineLikeEnter", {"abc", "<Shift+Enter>", "def"}, "abc\rdef\r"},
    {"ShiftEnterTwiceThenEnter", {"abc", "<Shift+Enter>", "<Shift+Enter>", "<Enter>", "def"}, "abc\r\r\rdef\r"},
    {"ShiftEnterAtTheEnd", {"abc", "<Shift+Enter>"}, "abc\r"},
    {"WrappedLineThenShiftEnter",
     {"A line much longer than the memo is wide, so that it wraps", "<Shift+Enter>", "x"},
     "A line much longer than the memo is \rwide, so that it wraps\rx\r"},
};

void Type(const std::vector<std::string>& keys) {
  QWidget* memo = Form3->Memo1.Widget();
  for (const std::string& key : keys) {
    if (key == "<Enter>")
      QTest::keyClick(memo, Qt::Key_Return);
    else if (key == "<Shift+Enter>")
      QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    else
      QTest::keyClicks(memo, QString::fromStdString(key));
  }
}

}  // namespace

// A cell once written reads back into the memo unchanged: editing the row and pressing OK
// without a change gives the same cell and the same picture.
TEST_P(RoundTripTest, EditedWithoutChangeGivesTheSameCellAndPicture) {
  const RoundTripCase& c = GetParam();
  AppendBackground();
  OpenForInsert(3);
  Write({}, ArialBold(14, clRed));
  Type(c.Keys);
  PressOk();
  PlaceAt(5, 5);
  const std::string cell = List().Cell(TColumn::Data, 3);
  EXPECT_EQ(cell, c.Cell);
  const TPixels picture = PixelsOf(*Picture(3));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    OpenForEdit(3);
    PressOk();
    PlaceAt(5, 5);
    EXPECT_EQ(List().Cell(TColumn::Data, 3), cell);
    EXPECT_EQ(PixelsOf(*Picture(3)), picture);
  }
}

INSTANTIATE_TEST_SUITE_P(Memo, RoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextEventTest, FontsThenCancelGivesTheMemoTheDialogsLastFont) {
  AppendBackground();
  OpenForInsert(3);
  // No answer is queued in FontAnswers, and the session takes that as Cancel. The memo still gets
  // the dialog's font, which at this point is the default one in black.
  Form3->Button1Click(nullptr);  // Cancel with nothing chosen yet
  TFont start;
  start.Color = clBlack;
  ASSERT_EQ(session.FontRequests.size(), 1u);
  EXPECT_EQ(session.FontRequests[0], start);
  EXPECT_EQ(Form3->Memo1.Font(), start);

  session.FontAnswers.push_back(ArialBold(20, clRed));
  Form3->Button1Click(nullptr);
  EXPECT_EQ(Form3->Memo1.Font(), ArialBold(20, clRed));
  // Changes the memo's font without going through the font dialog, so from here on the row's font
  // and the dialog's last font differ.
  Write({"row font"}, ArialBold(10, clBlue));
  PressOk();
  PlaceAt(2, 2);

  OpenForEdit(3);
  ASSERT_EQ(Form3->Memo1.Font(), ArialBold(10, clBlue));
  Form3->Button1Click(nullptr);  // Cancel
  EXPECT_EQ(session.FontRequests.back(), ArialBold(20, clRed)) << "the dialog starts from its own last font";
  EXPECT_EQ(Form3->Memo1.Font(), ArialBold(20, clRed));
}

TEST_F(TextEventTest, CancelAndCloseLeaveTheListAsItWas) {
  AppendBackground();
  const int rows = List().RowCount();
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have two different
  // types and could not share one braced list without it.
  for (const auto& leave : {+[] { Form3->Button3Click(nullptr); }, +[] { Form3->CloseRequest(); }}) {
    OpenForInsert(3);
    Write({"dropped"});
    leave();
    EXPECT_FALSE(Form3->Visible());
    EXPECT_TRUE(Form1->Enabled());
    // OK is what writes the row, so leaving the dialog either way has nothing to undo.
    EXPECT_EQ(List().RowCount(), rows);
  }
}

TEST_F(TextEventTest, BackgroundThatCannotBeLoadedTakesBackTheInsertedRow) {
  // The path is not empty, so OK's background check passes. The failure comes later, when the
  // placement window loads the file and the row has already been inserted.
  Append({Kind::Background, folder.Path() + "missing.gif", "Blinds", "1"});
  Append({Kind::Pause, "None", "None", "1"});
  std::vector<TEventCells> before;
  for (int r = 0; r < List().RowCount(); ++r) before.push_back(List().Row(r));
  OpenForInsert(3);
  Write({"lost"});
  PressOk();
  // The order matters: the invitation to place the text appears before the load is tried, then the
  // load fails with one error box.
  ASSERT_EQ(session.Boxes.size(), 2u);
  EXPECT_EQ(session.Boxes[0].Text, kPlaceText);
  EXPECT_EQ(session.Boxes[1].Type, TMsgDlgType::mtError) << "the loader's error, shown once";
  ASSERT_EQ(List().RowCount(), static_cast<int>(before.size()));
  for (int r = 0; r < List().RowCount(); ++r) EXPECT_EQ(List().Row(r), before[static_cast<std::size_t>(r)]);
  // The insertion moves the selection from row 3 to row 4, so taking the row back must also bring
  // the selection back.
  EXPECT_EQ(List().SelectedRow, 3);
  EXPECT_TRUE(Form1->Enabled());
  EXPECT_FALSE(Form7->Visible());
  EXPECT_FALSE(Form7->Placing);
  EXPECT_FALSE(Form3->Visible());
}

TEST_F(TextEventTest, BackgroundThatCannotBeLoadedGivesAnEditedRowBackItsCellsAndObjects) {
  const TDataTexte* placement = PlacedText();
  const TGifFile* picture = Picture(3);
  const TEventCells cells = List().Row(3);
  ASSERT_EQ(std::remove(background.c_str()), 0);

  OpenForEdit(3);
  Write({"changed", "text"});
  PressOk();
  EXPECT_EQ(session.Boxes.back().Type, TMsgDlgType::mtError);
  EXPECT_EQ(List().Row(3), cells);
  EXPECT_EQ(Placement(3), placement);
  EXPECT_EQ(Picture(3), picture);
  EXPECT_TRUE(Form1->Enabled());
  EXPECT_FALSE(Form7->Placing);
}

TEST_F(TextEventTest, DeletingATextRowLeavesTheTextBelowItsOwnObjects) {
  AppendBackground();
  for (const char* text : {"upper", "lower"}) {
    // Appends at the empty last row each time, so "upper" becomes row 3 and "lower" row 4.
    OpenForInsert(List().RowCount() - 1);
    Write({text});
    PressOk();
    PlaceAt(10, 10);
  }
  const TDataTexte* lower = Placement(4);
  const TGifFile* lowerPicture = Picture(4);
  Select(3);
  // Deletes the selected row 3. The lower text moves up into it, and its record and picture must
  // move along with the cells.
  Form1->Button2Click(nullptr);
  EXPECT_EQ(List().Cell(TColumn::Data, 3), "lower\r");
  EXPECT_EQ(Placement(3), lower);
  EXPECT_EQ(Picture(3), lowerPicture);

  session.Answers.push_back(0);  // Clear All: Yes
  Form1->EffaceTout();
  // Three rows is the empty list again, and row 2, where the first event would go, must hold no
  // object left over from before.
  EXPECT_EQ(List().RowCount(), 3);
  EXPECT_EQ(Placement(2), nullptr);
  EXPECT_EQ(Picture(2), nullptr);
}

namespace {

// Whole-number halving of each channel: 255 gives 127, and 1 gives 0.
constexpr TColor Darker(TColor c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

// A pixel that the shadow may have darkened any number of times.
bool IsDarkened(TColor pixel, TColor from) {
  // The first candidate is already darkened once, so an untouched bright pixel is not accepted.
  // The loop ends because halving brings each channel to 0 within eight steps, for example 200,
  // 100, 50, 25, 12, 6, 3, 1, 0.
  for (TColor c = Darker(from);; c = Darker(c)) {
    if (pixel == c) return true;
    if (c == clBlack) return false;
  }
}

// Near-black bands (every channel 0 or 1) beside brighter ones, for the cascading shadow.
std::vector<TColor> DarkColours() {
  // The three low bits of i give the eight mixtures of 0 and 1. One halving makes each of them
  // pure black, which is the font colour in the cascading case, so a darkened pixel casts a shadow
  // in turn.
  std::vector<TColor> colours;
  for (int i = 0; i < 8; ++i) colours.push_back(RGB(i & 1, (i >> 1) & 1, (i >> 2) & 1));
  for (int i = 0; i < 8; ++i) colours.push_back(RGB(static_cast<std::uint8_t>(30 * i), 90, 200));
  return colours;
}

// A background palette, a text with its font and shadow setting, and the point at which it is
// placed.
struct RuleCase {
  const char* Name;
  std::vector<TColor> Colours;
  TFont Font;
  bool Shadow;
  std::vector<std::string> Lines;
  int X, Y;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.Name; }

class TextPictureRuleTest : public TextEventTest, public ::testing::WithParamInterface<RuleCase> {};

// The cases vary what can confuse glyph, shadow and background: a font colour that the background
// also has, black over nearly black, no shadow at all, and a text cut at the corner.
const RuleCase kRuleCases[] = {
    {"RedBoldWithShadow", SixteenColours(), ArialBold(14, clRed), true, {"Gg&Yy 123", "Merry!"}, 4, 3},
    {"ItalicUnderlinedNoShadow",
     SixteenColours(),
     MakeFont("Arial", 18, clBlue, {.Italic = true, .Underline = true}),
     false,
     {"fjord"},
     10,
     10},
    {"BlackOverNearBlackCascading", DarkColours(), MakeFont("Arial", 20, clBlack, {.Bold = true}), true, {"WM", "xx"}, 0, 0},
    {"FontColourOfTheBackground",
     SixteenColours(),
     MakeFont("MS Sans Serif", 12, SixteenColours()[5], {.StrikeOut = true}),
     true,
     {"struck"},
     30,
     20},
    {"WhiteAtTheCorner", SixteenColours(), ArialBold(16, clWhite), true, {"corner text", "cut"}, kWidth - 40, kHeight - 15},
};

}  // namespace

// Whatever the glyphs: every pixel of a text picture is the background there, the font's
// colour, or (with a shadow) the background there darkened.
TEST_P(TextPictureRuleTest, EveryPixelIsBackgroundFontColourOrDarkened) {
  const RuleCase& c = GetParam();
  const int bands = static_cast<int>(c.Colours.size());
  // The same function draws the background file and later predicts the pixel under the text. Its
  // modulus follows the palette's size, so the index stays inside the palette.
  const auto band = [&](int x, int y) { return (x + 2 * y) / 5 % bands; };
  Append({Kind::Background, WriteBackground(folder, "rule.gif", kWidth, kHeight, c.Colours, band), "Blinds", "1"});
  OpenForInsert(3);
  Write(c.Lines, c.Font);
  Form3->CheckBox1.SetChecked(c.Shadow);
  PressOk();
  PlaceAt(c.X, c.Y);
  const TPixels pixels = PixelsOf(*Picture(3));
  ASSERT_GT(pixels.Width * pixels.Height, 0);
  int glyphs = 0, shadows = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      const TColor pixel = pixels.At(x, y);
      const TColor under = c.Colours[static_cast<std::size_t>(band(c.X + x, c.Y + y))];
      // The order of the tests matters. A pixel equal to its background proves nothing and is not
      // counted, even in the font's colour; one that was darkened into the font's colour counts as
      // a glyph.
      if (pixel == under) continue;
      if (pixel == c.Font.Color) {
        ++glyphs;
      } else {
        EXPECT_TRUE(c.Shadow && IsDarkened(pixel, under)) << "pixel " << x << ", " << y;
        ++shadows;
      }
    }
  EXPECT_GT(glyphs, 0);
  // Works both ways: a case with a shadow must show some darkened pixel, and one without must show
  // none.
  EXPECT_EQ(shadows > 0, c.Shadow);
}

INSTANTIATE_TEST_SUITE_P(Rule, TextPictureRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextEventTest, BackgroundPixelsOfTheFontColourCastShadowsInsideTheCapture) {
  const TColor colour = SixteenColours()[5];
  AppendBackground();
  OpenForInsert(3);
  Write({"     "}, ArialBold(14, colour));  // blanks: no glyph pixel at all
  Form3->CheckBox1.SetChecked(true);
  PressOk();
  PlaceAt(5, 5);
  const TPixels pixels = PixelsOf(*Picture(3));
  int darkened = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x) {
      const int px = 5 + x, py = 5 + y;
      // A pixel darkens when the one two up and two left has the font's colour and it does not
      // have that colour itself. (5, 10) is in band 5 and casts on (7, 12), whose sum of 31 puts
      // it in band 6. The caster may lie left of or above the capture, since the shadow is worked
      // out on the window.
      const bool cast = Background(px - 2, py - 2) == colour && Background(px, py) != colour;
      darkened += cast;
      EXPECT_EQ(pixels.At(x, y), cast ? Darker(Background(px, py)) : Background(px, py)) << x << ", " << y;
    }
  EXPECT_GT(darkened, 0);
}

// What the event list file's Open does with a row's placement record gives the picture
// that the click gave, whatever was captured in between.
TEST_F(TextEventTest, PictureRebuiltFromThePlacementEqualsThePlacedOne) {
  AppendBackground();
  OpenForInsert(3);
  Write({"Once", "and again"}, ArialBold(13, RGB(250, 240, 10)));
  Form3->CheckBox1.SetChecked(true);
  Form3->RadioButton3Click(nullptr);
  PressOk();
  PlaceAt(15, 20);
  // A second text with another font, colour and place leaves its own state in the window and
  // label, so the rebuild below cannot succeed on leftovers.
  OpenForInsert(4);
  Write({"Other"}, ArialBold(20, clBlue));
  PressOk();
  PlaceAt(50, 40);

  const TDataTexte& placement = *Placement(3);
  Form7->LoadBackground(background);
  TLabel& label = Form7->Label1;
  label.SetFont(*placement.Font);
  label.SetCaption("");
  label.SetAlignment(placement.Alignment);
  label.SetCaption(List().Cell(TColumn::Data, 3));
  label.SetVisible(true);
  label.SetLeft(placement.X);
  label.SetTop(placement.Y);
  // The label must be drawn before the shadow, because the shadow is cast by pixels that the
  // window already shows in the font's colour. The capture comes last, to take in both.
  Form7->Repaint();
  if (placement.Shadow) Form7->DessineOmbre();
  EXPECT_EQ(PixelsOf(*Form7->CaptureTextPicture()), PixelsOf(*Picture(3)));
}
