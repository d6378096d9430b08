// The background dialog as the user drives it: opened from the chooser and by a
// double-click on a row, its checks, its name box and preview, and the row it writes.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "authoring/PictureFile.h"
#include "authoring/SubMenu.h"
#include "authoring/background.h"
#include "authoring/menu.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "support/AuthoringSession.h"
#include "support/FolderTree.h"
#include "support/GifFiles.h"
#include "support/ListClicks.h"

using namespace authoring;

namespace {

// The index function gives 0 for each pixel, so the whole 3 x 2 picture has the one colour and a
// single pixel tells which file a preview came from. Black merely fills the second palette entry.
std::string PlainGif(TColor color) { return GifBytes(3, 2, {color, clBlack}, [](int, int) { return 0; }); }
std::string PlainBmp(TColor color) { return BmpBytes(3, 2, [color](int, int) { return color; }); }

// The members are initialised in the order in which they stand: session comes first, before list
// reads Form1 to bind its reference, and it is destroyed last. Keep list a reference, as the tests
// must see the rows that the dialog writes into the form's own list.
class BackgroundDialogTest : public ::testing::Test {
protected:
  // The three files differ in colour, in format and in the case of their extension, and share one
  // folder, so that choosing another one need not change the directory.
  BackgroundDialogTest() {
    tree.MakeFolder("pictures");
    red = tree.Write("pictures/red.GIF", PlainGif(clRed));
    blue = tree.Write("pictures/blue.gif", PlainGif(clBlue));
    green = tree.Write("pictures/green.bmp", PlainBmp(clLime));
    Form1->Show();
  }

  // Insert, then "B&ackground Image", with the empty last row selected.
  void OpenForInsertion() {
    // The path is the user's: the main window's button brings up the chooser Form10, whose first
    // button puts Form2 in its place. The starting list has three rows, so a row inserted here
    // becomes row 2.
    Form1->Button1Click(Form1);
    Form10->Button1Click(Form10);
  }
  // Selecting in the file list is what fills the name box and loads the preview, so the tests go
  // through it and do not set Edit1 themselves unless they mean to type a name.
  void Choose(const std::string& path) { Form2->FileListBox1.SetFileName(path); }
  void PickTransition(int index) { Form2->ComboBox1.SetItemIndex(index); }
  TColor PreviewColor() { return Form2->Image1.Picture().GetPixel(0, 0); }
  // The timing is left as the dialog has it, which is 1 unless the test changed it. On return the
  // new row is row 2 and the list has four rows.
  void InsertBackground(const std::string& path) {
    OpenForInsertion();
    Choose(path);
    PickTransition(0);
    Form2->Button1Click(Form2);
  }

  TAuthoringSession session;
  TFolderTree tree;
  std::string red, blue, green;
  TEventList& list = Form1->EventList;
};

}  // namespace

TEST_F(BackgroundDialogTest, APictureChosenWithItsTransitionAndTimingIsInsertedAtTheSelectedRow) {
  OpenForInsertion();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_FALSE(Form10->Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Form2->Left(), Form10->Left());
  Choose(red);
  EXPECT_EQ(Form2->Edit1.Text(), "red.GIF");
  EXPECT_TRUE(Form2->Image1.Visible());
  EXPECT_FALSE(Form2->Label3.Visible());
  PickTransition(2);
  // The timing begins at 1, so four steps up give the 5 expected in the last cell.
  Form2->SpinEdit1.StepBy(4);
  Form2->Button1Click(Form2);

  // The comparison is exact: the space that ends "Scroll Left " belongs to the name of the
  // transition at index 2 and is written into the cell with it.
  EXPECT_EQ(list.Row(2), (TEventCells{"Background", red, "Scroll Left ", "5"}));
  EXPECT_EQ(list.RowCount(), 4);
  EXPECT_FALSE(Form2->Visible());
  EXPECT_TRUE(Form1->Enabled());
  EXPECT_TRUE(session.Boxes.empty());
}

// Each case lacks just one of the three inputs, so the expected message does not depend on the
// order in which the dialog checks them.
TEST_F(BackgroundDialogTest, EachCheckShowsItsMessageAndKeepsTheDialogOpen) {
  const struct {
    const char* Name;
    std::function<void()> Prepare;
    const char* Message;
  } cases[] = {
      {"no picture", [this] { PickTransition(0); }, "You must select a picture for the background."},
      {"no transition", [this] { Choose(red); Form2->ComboBox1.SetItemIndex(-1); },
       "You must select a transition for this event."},
      {"no timing", [this] { Choose(red); PickTransition(1); Form2->SpinEdit1.SetText(""); },
       "You must select a timing for this event."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    session.Boxes.clear();
    OpenForInsertion();
    c.Prepare();
    Form2->Button1Click(Form2);
    ASSERT_EQ(session.Boxes.size(), 1u);
    EXPECT_EQ(session.Boxes[0].Text, c.Message);
    EXPECT_EQ(session.Boxes[0].Caption, "Information");
    EXPECT_EQ(session.Boxes[0].Buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(Form2->Visible());
    EXPECT_FALSE(Form1->Enabled());
    // Three rows is the length of the starting list, so the refused OK has inserted nothing.
    EXPECT_EQ(list.RowCount(), 3);
    // The dialog keeps its timing from one use to the next. After the third case the box would
    // stay empty and spoil a case added behind it, so the value is put back once the dialog is
    // cancelled.
    Form2->Button2Click(Form2);
    Form2->SpinEdit1.SetValue(1);
  }
}

// The picture check is content with text in the name box, while the data cell is filled from the
// file list's selection. With the folder changed and no file picked there, the typed name passes
// the check and an empty cell is written.
TEST_F(BackgroundDialogTest, ANameTypedWithNoFileSelectedPassesAndLeavesTheDataCellEmpty) {
  OpenForInsertion();
  Form2->DirectoryListBox1.SetDirectory(tree.Path("Alpha"));
  Form2->Edit1.SetText("typed.gif");
  PickTransition(0);
  Form2->Button1Click(Form2);
  EXPECT_EQ(list.Row(2), (TEventCells{"Background", "", "Scroll Down", "1"}));
}

TEST_F(BackgroundDialogTest, AnotherFolderAfterAChoiceEmptiesTheNameBoxAndShowsNoPreview) {
  OpenForInsertion();
  Choose(red);
  Form2->DirectoryListBox1.SetDirectory(tree.Root());
  EXPECT_EQ(Form2->Edit1.Text(), "");
  EXPECT_EQ(Form2->FileListBox1.FileName(), "");
  EXPECT_TRUE(Form2->Label3.Visible());
  EXPECT_FALSE(Form2->Image1.Visible());
}

TEST_F(BackgroundDialogTest, WithPreviewUncheckedTheNameFollowsButThePictureStays) {
  OpenForInsertion();
  Choose(red);
  Form2->CheckBox1.SetChecked(false);
  Choose(blue);
  EXPECT_EQ(Form2->Edit1.Text(), "blue.gif");
  EXPECT_TRUE(Form2->Image1.Visible());
  // Unchecking stops the loading of new pictures but does not hide the last one loaded, so red
  // remains although the box now names the blue file.
  EXPECT_EQ(PreviewColor(), clRed);
}

// The last two cases hold the bytes of the other format, so their names send them to the wrong
// reader and loading fails. No readable picture in the table is black, which leaves clBlack free
// to mark a failure.
TEST_F(BackgroundDialogTest, TheLastCharacterOfThePathDecidesBetweenGifAndBitmap) {
  const struct {
    const char* Name;
    std::string Bytes;
    TColor Shown;  // clBlack: the picture cannot be read as the name says
  } cases[] = {{"a.GIF", PlainGif(clYellow), clYellow},  {"b.gif", PlainGif(clBlue), clBlue},
               {"c.bmp", PlainBmp(clLime), clLime},      {"d.BMP", PlainBmp(clSilver), clSilver},
               {"e.gif", PlainBmp(clGray), clBlack},      {"f.bmp", PlainGif(clGray), clBlack}};
  OpenForInsertion();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Red is chosen first to give each case the same known preview, which a failed load must leave
    // standing. The boxes are cleared after it, so that any box counted belongs to the case's own
    // file.
    Choose(red);
    session.Boxes.clear();
    Choose(tree.Write(c.Name, c.Bytes));
    if (c.Shown == clBlack) {
      ASSERT_EQ(session.Boxes.size(), 1u);
      EXPECT_EQ(PreviewColor(), clRed);
    } else {
      EXPECT_TRUE(session.Boxes.empty());
      EXPECT_EQ(PreviewColor(), c.Shown);
    }
  }
}

TEST_F(BackgroundDialogTest, ADamagedGifShowsTheLibrarysErrorOnceAndTheDialogStaysUsable) {
  const std::string whole = PlainGif(clBlue);
  // Without its last six bytes the GIF ends too early, while its header is still whole and its
  // name still leads to the GIF reader.
  const std::string broken = tree.Write("pictures/broken.gif", whole.substr(0, whole.size() - 6));
  std::string expected;
  // The expected text is taken from the loader itself, so the test does not depend on its wording.
  // If the load succeeded, expected would stay empty and the assertion below would stop a test
  // that proves nothing.
  try {
    LoadPicture(broken);
  } catch (const std::exception& e) {
    expected = e.what();
  }
  ASSERT_FALSE(expected.empty());

  OpenForInsertion();
  Choose(red);
  Choose(broken);
  ASSERT_EQ(session.Boxes.size(), 1u);
  EXPECT_EQ(session.Boxes[0].Text, expected);
  EXPECT_EQ(session.Boxes[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(PreviewColor(), clRed);
  EXPECT_EQ(Form2->Edit1.Text(), "broken.gif");
  // A preview that failed does not bar the file: the name box and the selection still name it, so
  // OK writes its path into the row.
  PickTransition(0);
  Form2->Button1Click(Form2);
  EXPECT_EQ(list.Cell(TColumn::Data, 2), broken);
}

TEST_F(BackgroundDialogTest, ASelectionMadeWhileAPreviewIsReadIsShownAfterIt) {
  // The GIF reader lets messages through once per row: the user picks another file then.
  bool picked = false;
  // The flag is set before Choose, because reading the blue GIF calls this hook again. With the
  // two lines exchanged the hook would choose blue inside itself without end.
  AppHooks::InstallProcessMessages([&] {
    if (picked) return;
    picked = true;
    Choose(blue);
  });
  OpenForInsertion();
  Choose(red);
  // The hook refers to a local variable of this test, so it must be removed before the test
  // returns.
  AppHooks::InstallProcessMessages(nullptr);
  ASSERT_TRUE(picked);
  // The red file was chosen first but finishes last, being the outer call. Its end must not
  // overwrite the name and the picture of the later choice.
  EXPECT_EQ(Form2->Edit1.Text(), "blue.gif");
  EXPECT_EQ(PreviewColor(), clBlue);
}

TEST_F(BackgroundDialogTest, AnInsertionStartsWithAnEmptyNameButKeepsTheRestOfItsLastUse) {
  OpenForInsertion();
  Choose(blue);
  PickTransition(5);
  Form2->SpinEdit1.SetValue(3);
  Form2->Button1Click(Form2);

  OpenForInsertion();
  EXPECT_EQ(Form2->Edit1.Text(), "");
  EXPECT_TRUE(Form2->Label3.Visible());
  EXPECT_FALSE(Form2->Image1.Visible());
  EXPECT_EQ(Form2->FileListBox1.FileName(), blue);
  EXPECT_EQ(Form2->DirectoryListBox1.Directory(), tree.Path("pictures"));
  EXPECT_EQ(Form2->ComboBox1.Text(), "Mosaic");
  EXPECT_EQ(Form2->SpinEdit1.Text(), "3");

  // Only a new selection is told: the file still selected leaves the name box empty.
  const int selected = Form2->FileListBox1.ItemIndex();
  ClickItem(Form2->FileListBox1, selected);
  EXPECT_EQ(Form2->Edit1.Text(), "");
  // Any index other than the selected one will do: 1 when the first file is selected, otherwise 0.
  // This time the selection changes, so the name box is filled.
  ClickItem(Form2->FileListBox1, selected == 0 ? 1 : 0);
  EXPECT_NE(Form2->Edit1.Text(), "");
}

TEST_F(BackgroundDialogTest, ADoubleClickOnTheRowOpensTheDialogFilledFromItAndOkReplacesIt) {
  InsertBackground(green);
  OpenForInsertion();  // empties the name box, the file staying selected
  Form2->Button2Click(Form2);
  Form1->StringGrid1.SetRow(2);
  // Moving the main window gives the comparison of the left edges below something to tell: opened
  // from a row, the dialog stands at Form1's position, whereas an insertion places it at Form10's.
  Form1->SetLeft(40);
  Form1->StringGrid1.DblClick();
  EXPECT_TRUE(Form2->Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Form2->Left(), Form1->Left());
  EXPECT_EQ(Form2->FileListBox1.FileName(), green);
  EXPECT_EQ(Form2->Edit1.Text(), "green.bmp");
  EXPECT_EQ(PreviewColor(), clLime);
  EXPECT_EQ(Form2->ComboBox1.Text(), "Scroll Down");

  // The new row shows that OK now replaces: row 2 has the transition at index 11 and the list
  // still has four rows, where an insertion would have made five.
  PickTransition(11);
  Form2->Button1Click(Form2);
  EXPECT_EQ(list.Row(2), (TEventCells{"Background", green, "Unfold", "1"}));
  EXPECT_EQ(list.RowCount(), 4);
}

TEST_F(BackgroundDialogTest, ARowWhoseTransitionIsNotInTheListAsksForOne) {
  InsertBackground(red);
  // The row is overwritten directly, since the dialog itself cannot produce a name that its list
  // lacks. Opening the row then selects nothing, and OK asks for a transition instead of keeping
  // the old name.
  list.SetRow(2, {"Background", red, "Sparkle", "2"});
  Form1->StringGrid1.SetRow(2);
  Form1->StringGrid1.DblClick();
  EXPECT_EQ(Form2->ComboBox1.ItemIndex(), -1);
  Form2->Button1Click(Form2);
  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{"You must select a transition for this event."});
}

TEST_F(BackgroundDialogTest, ADoubleClickOnARowWhoseFileIsGoneOpensNothing) {
  InsertBackground(red);
  // The first pass has a path whose file was deleted, the second an empty cell, for which the
  // message ends right after "Invalid file name - ". The second deletion finds nothing left to
  // delete.
  for (const std::string& data : {red, std::string()}) {
    SCOPED_TRACE(data);
    session.Boxes.clear();
    DeleteFile(red);
    list.SetRow(2, {"Background", data, "Zoom", "1"});
    Form1->StringGrid1.SetRow(2);
    RunHandler([] { Form1->StringGrid1.DblClick(); });
    EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{"Invalid file name - " + data});
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Enabled());
  }
}

TEST_F(BackgroundDialogTest, CancelAndTheCloseBoxGiveControlBack) {
  // Both ways out run in one loop, so the second pass also shows that the dialog can be opened
  // again after the first, and that neither adds a row.
  for (const auto& leave : {std::function<void()>([] { Form2->Button2Click(Form2); }),
                            std::function<void()>([] { Form2->CloseRequest(); })}) {
    OpenForInsertion();
    Choose(red);
    leave();
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Enabled());
    EXPECT_EQ(list.RowCount(), 3);
  }
}

TEST_F(BackgroundDialogTest, ThePreviewShowsThePictureScaledToFillItsArea) {
  // 4 x 4 pixels of 16 colours, scaled into 169 x 113 by nearest pixel.
  std::vector<TColor> colors;
  // Red rises from 0 to 240 while green falls from 255 to 15, so the sixteen colours all differ
  // and a pixel taken from a wrong tile cannot go unnoticed.
  for (int i = 0; i < 16; ++i) colors.push_back(RGB(static_cast<std::uint8_t>(i * 16), 255 - i * 16, i * 5));
  const std::string path = tree.Write("pictures/tiles.gif", GifBytes(4, 4, colors, [](int x, int y) { return y * 4 + x; }));
  OpenForInsertion();
  Choose(path);
  QWidget& preview = *Form2->Image1.Widget();
  ASSERT_EQ(preview.size(), QSize(169, 113));
  const QImage shown = preview.grab().toImage();
  ASSERT_EQ(shown.size(), QSize(169, 113));
  // Mismatches are counted so that a failure prints one number and not up to 19097 messages, one
  // for each preview pixel.
  int wrong = 0;
  for (int y = 0; y < 113; ++y) {
    for (int x = 0; x < 169; ++x) {
      // The source pixel under the centre of the preview's pixel.
      const TColor expected = colors[static_cast<std::size_t>((2 * y + 1) * 4 / 226 * 4 + (2 * x + 1) * 4 / 338)];
      const QRgb got = shown.pixel(x, y);
      if (RGB(qRed(got), qGreen(got), qBlue(got)) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}
