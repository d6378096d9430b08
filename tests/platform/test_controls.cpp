// The windowed controls: real Qt widgets under the class library's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace {

// An object that tells when it goes.
struct TTracked : TObject {
  // Gone is held by reference, so the vector must outlive the object; ids are appended in the
  // order of destruction.
  TTracked(int id, std::vector<int>& gone) : Id(id), Gone(gone) {}
  ~TTracked() override { Gone.push_back(Id); }
  int Id;
  std::vector<int>& Gone;
};

struct GridForm : TForm {
  // Box is declared before the other controls because each of them receives it while being
  // constructed.
  GridForm() : Box(*this), Grid(Box), Spin(Box), Cancel(Box), List(Box) {
    Box.SetBounds(0, 0, 300, 200);
    Grid.SetBounds(2, 20, 280, 150);
    Grid.SetColCount(2);
    Grid.SetRowCount(4);
    // The handler is set after the row and column counts, so a selection made by those calls would
    // not be recorded.
    Grid.OnSelectCell = [this](TObject*, int, int row, bool&) { Selected.push_back(row); };
    Grid.OnDblClick = [this](TObject*) { ++DoubleClicks; };
    Spin.MinValue = 1;
    Spin.MaxValue = 3;
    Spin.SetValue(1);
    Cancel.SetCancel(true);
    Cancel.OnClick = [this](TObject*) { ++Cancels; };
  }
  TGroupBox Box;
  TStringGrid Grid;
  TSpinEdit Spin;
  TButton Cancel;
  TComboBox List;
  std::vector<int> Selected;
  int DoubleClicks = 0;
  int Cancels = 0;
};

class ControlsTest : public ::testing::Test {
protected:
  std::vector<int> gone;  // outlives the form, whose rows may still hold tracked objects
  // Declared before form, whose initializer calls CreateForm on it.
  TApplication app;
  GridForm& form = app.CreateForm<GridForm>();
  // The cast is unchecked: it relies on the grid's widget being a QTableWidget.
  QTableWidget* Table() { return static_cast<QTableWidget*>(form.Grid.Widget()); }
};

}  // namespace

TEST_F(ControlsTest, GridRowsCarryTheirObjectsAndADeletedRowReleasesThem) {
  for (int r = 1; r <= 3; ++r) {
    form.Grid.SetCells(0, r, "row" + std::to_string(r));
    form.Grid.SetObjects(0, r, std::make_unique<TTracked>(r, gone));
  }
  // The last row moves to the front and the others shift down, so ids 1, 2, 3 become 3, 1, 2.
  // Deleting row 2 then releases id 1 and brings id 2 up into its place.
  form.Grid.MoveRow(3, 1);
  EXPECT_EQ(form.Grid.Cells(0, 1), "row3");
  EXPECT_EQ(static_cast<TTracked*>(form.Grid.Objects(0, 1))->Id, 3);
  EXPECT_EQ(static_cast<TTracked*>(form.Grid.Objects(0, 2))->Id, 1);
  form.Grid.DeleteRow(2);
  EXPECT_EQ(gone, std::vector<int>{1});
  EXPECT_EQ(form.Grid.RowCount(), 3);
  EXPECT_EQ(static_cast<TTracked*>(form.Grid.Objects(0, 2))->Id, 2);
  form.Grid.SetObjects(0, 2, std::make_unique<TTracked>(9, gone));  // replaces and releases
  EXPECT_EQ(gone, (std::vector<int>{1, 2}));
  // Two rows are the title and row 1, so the object in row 2, now id 9, is released while id 3
  // stays with the form.
  form.Grid.SetRowCount(2);
  EXPECT_EQ(gone, (std::vector<int>{1, 2, 9}));
  EXPECT_EQ(form.Grid.Cells(0, 5), "");  // outside the grid
}

TEST_F(ControlsTest, GridReportsEveryChangeOfTheCurrentRow) {
  form.Show();
  form.Grid.SetRow(3);  // the program
  EXPECT_EQ(form.Selected, std::vector<int>{3});
  QTest::keyClick(Table(), Qt::Key_Up);  // the keyboard
  EXPECT_EQ(form.Selected.back(), 2);
  // The title row is the table's header and not part of its model, so model row 0 is grid row 1.
  // The rectangle is in viewport coordinates, which is why the click goes to the viewport.
  const QRect cell = Table()->visualRect(Table()->model()->index(0, 1));
  QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell.center());  // the user
  EXPECT_EQ(form.Selected.back(), 1);
  form.Grid.SetRow(3);
  // Rows 0 to 2 remain, so the current row 3 is gone; the grid moves to its new last row and
  // reports that as well.
  form.Grid.SetRowCount(3);  // the grid shrinking under the current row
  EXPECT_EQ(form.Selected.back(), 2);
  EXPECT_EQ(form.Grid.Row(), 2);
  form.Grid.SetRow(0);  // the title row is never current
  EXPECT_EQ(form.Grid.Row(), 2);
  EXPECT_EQ(Table()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(Table()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(ControlsTest, GridDoubleClickCountsOnTheTitleRowToo) {
  form.Show();
  QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  const QHeaderView* header = Table()->horizontalHeader();
  // The header is a widget of its own with its own viewport, so this double-click reaches the
  // grid's handler by another way than the one on the cells.
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 3, 3));
  EXPECT_EQ(form.DoubleClicks, 2);
}

TEST_F(ControlsTest, SpinBoxStepsWithArrowsAndKeysOnlyAndKeepsTheTextSet) {
  form.Show();
  auto* spin = static_cast<QAbstractSpinBox*>(form.Spin.Widget());
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(form.Spin.Text(), "2");
  QTest::keyClicks(spin, "7");  // typing is refused
  QApplication::clipboard()->setText("3");
  QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);  // so is pasting
  EXPECT_EQ(form.Spin.Text(), "2");
  // 2 + 5 would be 7, which is held at MaxValue.
  form.Spin.StepBy(5);
  EXPECT_EQ(form.Spin.Text(), "3");  // within its range
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(form.Spin.Text(), "2");
  // Text set by the program is kept as it is, whether empty, above MaxValue or not a number. The
  // last one, "abc", is what the step after the loop starts from.
  for (const char* text : {"", "12", "abc"}) {
    form.Spin.SetText(text);
    EXPECT_EQ(form.Spin.Text(), text);
  }
  // MinValue is 1, so one step up from it gives 2.
  form.Spin.StepBy(1);  // from a text that holds no number: from the least value
  EXPECT_EQ(form.Spin.Text(), "2");
}

TEST_F(ControlsTest, DropDownListOnlyPicks) {
  form.List.SetItems({"Scroll Left ", "Zoom"});
  auto* box = static_cast<QComboBox*>(form.List.Widget());
  EXPECT_FALSE(box->isEditable());
  EXPECT_EQ(form.List.ItemIndex(), -1);
  EXPECT_EQ(form.List.Text(), "");
  form.List.SetItemIndex(0);
  EXPECT_EQ(form.List.Text(), "Scroll Left ");
  // An index past the two items is no error; it leaves nothing picked, and the text is empty as it
  // was before the first pick.
  form.List.SetItemIndex(7);
  EXPECT_EQ(form.List.Text(), "");
}

TEST_F(ControlsTest, WindowWithoutCloseBoxAnswersACloseRequestWithItsCancel) {
  form.SetBorderStyle(TBorderStyle::bsToolWindow);
  form.SetBorderIcons({.SystemMenu = false, .Minimize = false, .Maximize = false});
  form.Show();
  // The request becomes a click on the button marked with SetCancel. Its handler here only counts,
  // so the window stays open.
  form.CloseRequest();
  EXPECT_EQ(form.Cancels, 1);
  EXPECT_TRUE(form.Visible());
  form.SetEnabled(false);  // a disabled window refuses the request
  form.CloseRequest();
  EXPECT_EQ(form.Cancels, 1);
  form.SetEnabled(true);
  // With the default icons back, the same request hides the window.
  form.SetBorderIcons({});
  form.CloseRequest();
  EXPECT_FALSE(form.Visible());
}

TEST(Forms, MenuBarLiesAboveTheClientArea) {
  TApplication app;
  TForm& form = app.CreateForm<TForm>();
  form.SetBorderStyle(TBorderStyle::bsSingle);
  // The client size is set before the menu is attached, so the window has to grow by the height of
  // the bar for the client area to keep its 265 pixels.
  form.SetClientWidth(398);
  form.SetClientHeight(265);
  TMainMenu menu;
  int helps = 0;
  TMenuItem& help = menu.Add("Help1", "&Help");
  help.ShortCut = "F1";
  help.OnClick = [&](TObject*) { ++helps; };
  help.Add("Content2", "&Contents");
  form.SetMenu(menu);
  form.Show();
  // The heights and positions below are settled only once the window is on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
  EXPECT_EQ(form.ClientWidth(), 398);
  EXPECT_EQ(form.ClientHeight(), 265);
  const int menuHeight = form.Window()->findChild<QMenuBar*>()->height();
  EXPECT_GT(menuHeight, 0);
  EXPECT_EQ(form.Window()->height(), 265 + menuHeight);
  // Widget() is the client area, so its top edge lies directly under the menu bar.
  EXPECT_EQ(form.Widget()->y(), menuHeight);
  // The item has a submenu of its own, yet its shortcut must still call its OnClick.
  QTest::keyClick(form.Window(), Qt::Key_F1);
  EXPECT_EQ(helps, 1);
}
