// The main window of Velmora: its event list, Insert, Delete, Clear All, the double-click
// and the timing dialogs, driven through their handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "authoring/EventList.h"
#include "authoring/OpenWin.h"
#include "authoring/Pause.h"
#include "authoring/RestBack.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"

using namespace authoring;

namespace {

using TRows = std::vector<TEventCells>;

// Drives the main window and the dialogs it opens mostly through their own handlers, then compares
// the whole event list, the message boxes and the window states with what is expected. Each test
// has its own session through the fixture, and reaches the forms through global pointers such as
// Form1 and Form10. An insertion runs from Form1 through the chooser Form10 to a dialog, whose OK
// writes the row and enables Form1 again. Insertion, deletion and double-click act on the selected
// row, so a test that wants a certain row must select it first.
const TEventCells kTitles{"Effects Type", "Data", "Transition", "Timing"};
const TEventCells kOpenWindow{"Open window", "None", "Zoom", "1"};
// The list ends with one empty row, the place where new events are appended. A list of n events
// therefore has n + 3 rows: the titles, "Open window", the events and this one.
const TEventCells kEmpty{};

class MainWindowTest : public ::testing::Test {
protected:
  TEventList& List() { return Form1->EventList; }
  // Takes the titles and the empty row along, so that one comparison covers the contents, the
  // order and the number of rows.
  TRows Rows() {
    TRows rows;
    for (int r = 0; r < List().RowCount(); ++r) rows.push_back(List().Row(r));
    return rows;
  }
  // Sets the row in the grid, as a user would; the tests count on the list's SelectedRow following
  // it.
  void Select(int row) { Form1->StringGrid1.SetRow(row); }
  // Inserts a pause of the given timing at the selected row, through the chooser.
  void InsertPause(int seconds) {
    // The order matters: the chooser has to be open before its Button5 leads on to the pause
    // dialog, and the timing is set after that dialog opens and before its OK writes the row.
    Form1->Button1Click(&Form1->Button1);
    Form10->Button5Click(&Form10->Button5);
    Form4->SpinEdit1.SetValue(seconds);
    Form4->Button1Click(&Form4->Button1);
  }
  // Puts a background row directly into the list at the selected row.
  void InsertBackground(const std::string& data) {
    // PlaceRow works from these two settings, so they come first. With EditMode false it adds a
    // row at EditRow, and the row that stood there moves down by one.
    List().EditMode = false;
    List().EditRow = List().SelectedRow;
    List().PlaceRow({"Background", data, "Blinds", "2"});
  }
  bool MainEnabled() { return Form1->Enabled(); }

  // Lives as long as the fixture, so no test sees the rows or boxes of another. It collects the
  // message boxes shown in Boxes and takes the replies to them from Answers.
  TAuthoringSession session;
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheOpeningRowAndTheEmptyRowSelected) {
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, kEmpty}));
  // The titles are row 0 and "Open window" is row 1, so the empty row is 2. The list and the grid
  // each report a selection, and the two must agree.
  EXPECT_EQ(List().SelectedRow, 2);
  EXPECT_EQ(Form1->StringGrid1.Row(), 2);
  EXPECT_EQ(Form1->ClientWidth(), 398);
  EXPECT_EQ(Form1->ClientHeight(), 265);
  EXPECT_EQ(Form1->Caption(), "Velmora");
  EXPECT_EQ(session.App.Title, "WEV Velmora");
  EXPECT_EQ(session.App.HelpFile, "WEV Help.hlp");
  EXPECT_FALSE(Form1->AppPath.empty());
  EXPECT_EQ(Form1->AppPath.back(), '/');
}

TEST_F(MainWindowTest, InsertAndDeleteRefuseTheOpeningRow) {
  Select(1);
  Form1->Button1Click(&Form1->Button1);
  Form1->Button2Click(&Form1->Button2);
  EXPECT_EQ(session.BoxTexts(), (std::vector<std::string>{"Impossible to insert an event before Card Opening.",
                                                          "You cannot delete the window opening Event."}));
  // Both refusals are in Boxes by now, in the order of the clicks. Neither may leave a trace: no
  // changed row, no open chooser, no disabled main window.
  for (const TMessageBox& box : session.Boxes) {
    EXPECT_EQ(box.Caption, "Information");
    EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
  }
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, kEmpty}));
  EXPECT_FALSE(Form10->Visible());
  EXPECT_TRUE(MainEnabled());
}

TEST_F(MainWindowTest, InsertionsAtTheEmptyRowAppendInOrder) {
  InsertPause(5);
  InsertPause(7);
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, {"Pause", "None", "None", "5"}, {"Pause", "None", "None", "7"}, kEmpty}));
  // Each insertion pushes the empty row down and the selection goes with it, from 2 to 3 to 4.
  // That is why the second pause lands below the first without a new Select.
  EXPECT_EQ(List().SelectedRow, 4);
  EXPECT_EQ(Form4->SpinEdit1.Text(), "7");  // the dialog keeps its last timing
}

TEST_F(MainWindowTest, InsertionGoesAboveTheSelectedEventWhichStaysSelected) {
  InsertPause(5);
  // Row 2 holds the pause of 5. The pause of 9 takes that place and the 5 moves to row 3 with the
  // selection, so a further insertion would land between the two.
  Select(2);
  InsertPause(9);
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, {"Pause", "None", "None", "9"}, {"Pause", "None", "None", "5"}, kEmpty}));
  EXPECT_EQ(List().SelectedRow, 3);
}

TEST_F(MainWindowTest, DeleteRemovesARowWithItsObjectsAndLeavesTheEmptyRow) {
  InsertPause(1);
  // The two text rows have equal cells and differ only in the X of their objects. A deletion that
  // moved the cells up but not the objects would go unnoticed without it.
  for (int x : {10, 20}) {
    List().EditMode = false;
    List().EditRow = List().SelectedRow;
    List().PlaceRow({"Text", "Hi\r", "Blinds", "1"});
    auto data = std::make_unique<TDataTexte>();
    data->X = x;
    // EditRow still names the row just placed, while SelectedRow has already moved on to the empty
    // row; the object must go to the former.
    List().SetObject(TColumn::Kind, List().EditRow, std::move(data));
  }
  ASSERT_EQ(List().RowCount(), 6);
  Select(5);
  Form1->Button2Click(&Form1->Button2);  // the empty row: nothing
  EXPECT_EQ(List().RowCount(), 6);

  // Row 3 is the text with X 10, below the pause in row 2. Once it is gone, the text with X 20
  // moves up from row 4 with its object, and row 4 becomes the empty row, which must hold no
  // object.
  Select(3);
  Form1->Button2Click(&Form1->Button2);
  ASSERT_EQ(List().RowCount(), 5);
  EXPECT_EQ(List().Cell(TColumn::Kind, 3), "Text");
  auto* kept = dynamic_cast<TDataTexte*>(List().Object(TColumn::Kind, 3));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->X, 20);
  EXPECT_EQ(List().SelectedRow, 3);  // the row number stays, showing the next row
  EXPECT_EQ(List().Object(TColumn::Kind, 4), nullptr);

  Form1->Button2Click(&Form1->Button2);  // the last event: the empty row is then selected
  EXPECT_EQ(List().SelectedRow, 3);
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, {"Pause", "None", "None", "1"}, kEmpty}));
}

struct TClearCase {
  const char* Name;
  int Answer;  // the button chosen; -1: closed without an answer
  bool Clears;
};
// GoogleTest finds this function by the type of its argument and prints the name in its messages;
// without it, it would print the bytes of the struct.
void PrintTo(const TClearCase& c, std::ostream* os) { *os << c.Name; }

class ClearAllTest : public MainWindowTest, public ::testing::WithParamInterface<TClearCase> {};

TEST_P(ClearAllTest, ClearsOnlyOnYes) {
  InsertPause(1);
  InsertPause(2);
  InsertPause(3);
  const TRows before = Rows();
  // The reply is queued before the click, because the question is asked and answered inside the
  // handler. The number counts the buttons from 0, so 0 is "&Yes" and 1 is "&No".
  session.Answers.push_back(GetParam().Answer);
  Form1->Button4Click(&Form1->Button4);
  ASSERT_EQ(session.Boxes.size(), 1u);
  EXPECT_EQ(session.Boxes[0].Text, "Do you want to clear all the Events in the list ?");
  EXPECT_EQ(session.Boxes[0].Caption, "Confirm");
  EXPECT_EQ(session.Boxes[0].Buttons, (std::vector<std::string>{"&Yes", "&No"}));
  EXPECT_EQ(Rows(), GetParam().Clears ? (TRows{kTitles, kOpenWindow, kEmpty}) : before);
  // Three insertions have moved the selection from row 2 to row 5; clearing brings it back to 2,
  // and a refusal leaves it at 5.
  EXPECT_EQ(List().SelectedRow, GetParam().Clears ? 2 : 5);
}

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, ClearAllTest,
                         ::testing::Values(TClearCase{"Yes", 0, true}, TClearCase{"No", 1, false},
                                           TClearCase{"ClosedWithoutAnAnswer", -1, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, ClearFromTheMenuRemovesEmptyRowsAmongTheEventsToo) {
  InsertPause(1);
  List().EditMode = false;
  // Row 2 is where the pause stands, so the empty row lands above it. Clearing that stopped at the
  // first empty row would leave the pause behind.
  List().EditRow = 2;
  List().PlaceRow({"", "", "", ""});  // an empty row among the events, as a file can give
  Form1->Clear1.Click();
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, kEmpty}));
}

TEST_F(MainWindowTest, DoubleClickOnTheEmptyRowOpensNothing) {
  // This list has only rows 0 to 2, so 7 serves as a mark: a double-click that set EditRow would
  // overwrite it. EditMode is expected to be true afterwards all the same.
  List().EditRow = 7;
  Form1->StringGrid1DblClick(&Form1->StringGrid1);
  EXPECT_EQ(List().EditRow, 7);
  EXPECT_TRUE(List().EditMode);
  EXPECT_TRUE(MainEnabled());
  for (TForm* dialog : std::vector<TForm*>{Form4, Form6, Form10, Form12}) EXPECT_FALSE(dialog->Visible());
}

TEST_F(MainWindowTest, DoubleClickOnTheTitleRowActsOnTheSelectedRow) {
  Select(1);
  // The dialog is to open where the main window stands, so the window is first moved to a known
  // place.
  Form1->SetLeft(40);
  Form1->SetTop(30);
  Form1->StringGrid1.DblClick();  // wherever the user double-clicks, title row included
  EXPECT_TRUE(Form6->Visible());
  EXPECT_FALSE(MainEnabled());
  EXPECT_EQ(Form6->Left(), 40);
  EXPECT_EQ(Form6->Top(), 30);
  EXPECT_EQ(Form6->ComboBox1.Text(), "Zoom");
  EXPECT_EQ(Form6->SpinEdit1.Text(), "1");
  EXPECT_EQ(List().EditRow, 1);
}

struct TTransitionCase {
  const char* Name;
  const char* Cell;
  int Index;  // -1: no item selected
};
void PrintTo(const TTransitionCase& c, std::ostream* os) { *os << c.Name; }

class TransitionCellTest : public MainWindowTest, public ::testing::WithParamInterface<TTransitionCase> {};

TEST_P(TransitionCellTest, SelectsTheItemEqualWithoutRegardToCase) {
  Select(1);
  List().SetRow(1, {"Open window", "None", GetParam().Cell, "4"});
  Form1->StringGrid1DblClick(&Form1->StringGrid1);
  // The whole text must match, whatever its case: "zoom" finds "Zoom" at index 1, while "Zoom in"
  // finds nothing although it begins with the same word. The timing is loaded even when no item is
  // selected.
  EXPECT_EQ(Form6->ComboBox1.ItemIndex(), GetParam().Index);
  EXPECT_EQ(Form6->SpinEdit1.Text(), "4");
}

INSTANTIATE_TEST_SUITE_P(MainWindow, TransitionCellTest,
                         ::testing::Values(TTransitionCase{"SameCase", "Slide right", 3},
                                           TTransitionCase{"OtherCase", "zoom", 1},
                                           TTransitionCase{"NoSuchItem", "Zoom in", -1},
                                           TTransitionCase{"Empty", "", -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, OpenWindowIsEditedInPlace) {
  // The pause below the opening row shows that OK replaces row 1: an added row would push the
  // pause down and lengthen the list.
  InsertPause(2);
  Select(1);
  Form1->StringGrid1DblClick(&Form1->StringGrid1);
  Form6->ComboBox1.SetItemIndex(3);
  Form6->SpinEdit1.SetValue(3);
  Form6->Button2Click(&Form6->Button2);
  EXPECT_EQ(Rows(), (TRows{kTitles, {"Open window", "None", "Slide right", "3"}, {"Pause", "None", "None", "2"}, kEmpty}));
  EXPECT_EQ(List().SelectedRow, 1);
  EXPECT_TRUE(MainEnabled());
  EXPECT_FALSE(Form6->Visible());
}

TEST_F(MainWindowTest, PauseRowIsEditedWithItsTiming) {
  InsertPause(5);
  Select(2);
  Form1->StringGrid1DblClick(&Form1->StringGrid1);
  ASSERT_TRUE(Form4->Visible());
  EXPECT_EQ(Form4->SpinEdit1.Text(), "5");
  // The step starts from the loaded 5 and gives 6, which OK writes over the old timing; the list
  // still holds one pause.
  Form4->SpinEdit1.StepBy(1);
  Form4->Button1Click(&Form4->Button1);
  EXPECT_EQ(Rows(), (TRows{kTitles, kOpenWindow, {"Pause", "None", "None", "6"}, kEmpty}));
}

TEST_F(MainWindowTest, RestoreBackgroundNeedsABackgroundAbove) {
  const std::string refusal = "You must select the background before restoring it.";
  // Each try opens the chooser at the selected row and presses its Restore Background.
  auto opens = [&](int row) {
    Select(row);
    // Drops the boxes of earlier tries, so that the comparison below sees this one's alone.
    session.Boxes.clear();
    Form1->Button1Click(&Form1->Button1);
    Form10->Button7Click(&Form10->Button7);
    const bool opened = Form12->Visible();
    // Exactly one of the two windows is visible: a refusal leaves the chooser open, and success
    // replaces it with the dialog. The main window stays disabled either way.
    EXPECT_NE(Form10->Visible(), opened);
    EXPECT_EQ(session.BoxTexts(), opened ? std::vector<std::string>{} : std::vector<std::string>{refusal});
    EXPECT_FALSE(MainEnabled());
    if (opened)
      Form12->Button1Click(&Form12->Button1);
    else
      Form10->Button6Click(&Form10->Button6);
    return opened;
  };
  EXPECT_FALSE(opens(2));  // directly below "Open window"
  InsertBackground("Previous");  // row 2: no background for the search
  EXPECT_FALSE(opens(3));
  Select(2);
  InsertBackground("/pictures/a.gif");  // row 2, "Previous" now row 3
  EXPECT_FALSE(opens(2));  // the background lies at the selected row, not above it
  EXPECT_TRUE(opens(3));
  // Row 4 is the empty row. The search upwards passes over "Previous" in row 3 and finds the
  // picture in row 2, so the nearest background row need not be the one that counts.
  EXPECT_TRUE(opens(4));
}

TEST_F(MainWindowTest, NewRestoreBackgroundWithoutATransition) {
  InsertBackground("/pictures/a.gif");
  Form1->Button1Click(&Form1->Button1);
  Form10->Button7Click(&Form10->Button7);
  Form12->Button2Click(&Form12->Button2);
  // The background took row 2, so the new event is row 3. With no transition chosen its cell stays
  // empty instead of reading "None", and OK accepts that.
  EXPECT_EQ(List().Row(3), (TEventCells{"Restore Background", "", "", "1"}));
  EXPECT_FALSE(List().EditMode);
}

TEST_F(MainWindowTest, TheRestoreBackgroundWindowIsWholly214By168AndItsGroupBoxFollowsAResize) {
  Form12->Show();
  EXPECT_EQ(Form12->Width(), 214);
  EXPECT_EQ(Form12->Height(), 168);
  EXPECT_LT(Form12->ClientWidth(), 214) << "the frame lies around the client area";
  EXPECT_EQ(Form12->GroupBox1.Width(), Form12->ClientWidth());
  EXPECT_EQ(Form12->GroupBox1.Height(), Form12->ClientHeight());
  // Qt's resize sets the area inside the frame, so the group box must measure the full 300 by 220,
  // whereas the 214 by 168 above include the frame.
  Form12->Window()->resize(300, 220);  // as the user drags its border
  EXPECT_EQ(Form12->GroupBox1.Width(), 300);
  EXPECT_EQ(Form12->GroupBox1.Height(), 220);
  Form12->Button1Click(&Form12->Button1);
}

TEST_F(MainWindowTest, ChooserCancelMovesTheMainWindowWhereTheChooserStood) {
  Form1->SetLeft(100);
  Form1->SetTop(80);
  Form1->Button1Click(&Form1->Button1);
  EXPECT_EQ(Form10->Left(), 100);
  EXPECT_EQ(Form10->Top(), 80);
  // The position travels both ways: the chooser took 100, 80 from the main window, and its Cancel
  // hands back 300, 250.
  Form10->SetLeft(300);
  Form10->SetTop(250);
  Form10->Button6Click(&Form10->Button6);
  EXPECT_EQ(Form1->Left(), 300);
  EXPECT_EQ(Form1->Top(), 250);
  EXPECT_TRUE(MainEnabled());
  EXPECT_FALSE(Form10->Visible());
}

// Every way into a dialog disables the main window; every way out enables it again, and
// the main window's own close box does nothing meanwhile.
TEST_F(MainWindowTest, MainWindowIsEnabledExactlyWhenNoDialogIsOpen) {
  struct TWayOut {
    const char* Name;
    std::function<void()> Leave;
  };
  const std::vector<TWayOut> waysOut = {
      {"Ok", [] { Form4->Button1Click(&Form4->Button1); }},
      {"Cancel", [] { Form4->Button2Click(&Form4->Button2); }},
      {"CloseBox", [] { Form4->CloseRequest(); }},
  };
  for (const TWayOut& way : waysOut) {
    SCOPED_TRACE(way.Name);
    Form1->Button1Click(&Form1->Button1);
    EXPECT_FALSE(MainEnabled());
    Form1->CloseRequest();  // refused while disabled
    EXPECT_FALSE(session.App.Terminated());
    Form10->CloseRequest();  // the chooser has no close box: its Cancel
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(Form10->Visible());

    Form1->Button1Click(&Form1->Button1);
    Form10->Button5Click(&Form10->Button5);
    EXPECT_FALSE(Form10->Visible());
    EXPECT_TRUE(Form4->Visible());
    EXPECT_FALSE(MainEnabled());
    way.Leave();
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(Form4->Visible());
  }
  // Of the three turns only "Ok" wrote a row, a pause in row 2. The background therefore lands in
  // row 3 and the row placed after it in row 4, the number used below. EditMode is still false
  // from InsertBackground.
  InsertBackground("/pictures/a.gif");
  List().EditRow = List().SelectedRow;
  List().PlaceRow({"Restore Background", "", "Zoom", "2"});
  for (auto [dialog, row] : std::vector<std::pair<TForm*, int>>{{Form6, 1}, {Form12, 4}}) {
    Select(row);
    Form1->StringGrid1DblClick(&Form1->StringGrid1);
    EXPECT_TRUE(dialog->Visible());
    EXPECT_FALSE(MainEnabled());
    dialog->CloseRequest();
    EXPECT_TRUE(MainEnabled());
    EXPECT_FALSE(dialog->Visible());
  }
}

TEST_F(MainWindowTest, AboutNamesTheProgramOnItsFirstLine) {
  Form1->About1.Click();
  ASSERT_EQ(session.Boxes.size(), 1u);
  const TMessageBox& box = session.Boxes[0];
  EXPECT_EQ(box.Type, TMsgDlgType::mtCustom);
  EXPECT_EQ(box.Caption, "WEV Velmora");
  EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
  // Lines in the box are divided by '\r', so the text before the first one is the first line, with
  // its six leading spaces.
  EXPECT_EQ(box.Text.substr(0, box.Text.find('\r')), "      Velmora");
  EXPECT_EQ(std::count(box.Text.begin(), box.Text.end(), '\r'), 3);
}

class ClosingTest : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClosingTest, DeletesTheTemporaryFilesAndTheWorkFolder) {
  // A copy, since the path is still needed for the checks after the program has closed.
  const std::string work = Form1->WorkPath;
  ASSERT_TRUE(std::filesystem::is_directory(work));
  // This file is not entered in TempFiles, yet it must go too, or the work folder could not
  // disappear.
  WriteWholeFile(work + "script.txt", "0\r\n0\r\n");
  WriteWholeFile(work + "Texte4.gif", "GIF");
  Form1->TempFiles.Add(work + "Texte4.gif");
  Form1->TempFiles.Add(work + "Midi9.mid");  // never written: passed over
  // Held as a std::string so that the comparisons below look at the text; two const char* would be
  // compared by address.
  const std::string way = GetParam();
  if (way == "ExitButton") Form1->Button6Click(&Form1->Button6);
  if (way == "ExitMenu") Form1->Exit1.Click();
  if (way == "CloseBox") Form1->CloseRequest();
  EXPECT_TRUE(session.Boxes.empty());
  EXPECT_FALSE(std::filesystem::exists(work));
  EXPECT_TRUE(session.App.Terminated());
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClosingTest, ::testing::Values("ExitButton", "ExitMenu", "CloseBox"),
                         [](const auto& info) { return std::string(info.param); });
