// The memo, the radio buttons and the font dialog.
#include <string>
#include <vector>

#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

using Lines = std::vector<std::string>;

// The memo is only 120 pixels wide so that a long line has to wrap. Both radio buttons have Group
// as parent, which makes them exclude each other.
struct MemoForm : TForm {
  MemoForm() : Memo1(*this), Group(*this), Left(Group), Right(Group) {
    Memo1.SetBounds(0, 0, 120, 80);
    TFont font;
    font.Color = clBlack;
    Memo1.SetFont(font);
    Group.SetBounds(0, 90, 120, 60);
    Left.SetBounds(8, 16, 100, 17);
    Right.SetBounds(8, 36, 100, 17);
  }
  TMemo Memo1;
  TRadioGroup Group;
  TRadioButton Left;
  TRadioButton Right;
};

// The order of the members matters: app must exist before it creates the form, and memo refers
// into that form. The form is not shown until a test calls Show(), so some tests read the lines of
// a hidden memo.
class TextControlsTest : public ::testing::Test {
protected:
  TApplication app;
  MemoForm& form = app.CreateForm<MemoForm>();
  TMemo& memo = form.Memo1;
};

// Sends real key events to the widget, so the text takes the user's path and not that of AddLine.
void Type(TMemo& memo, const char* text) { QTest::keyClicks(memo.Widget(), text); }

}  // namespace

TEST_F(TextControlsTest, EmptyMemoHasNoLine) {
  EXPECT_EQ(memo.Lines(), Lines{});
  memo.AddLine("");
  EXPECT_EQ(memo.Lines(), Lines{}) << "an empty last line does not count";
}

TEST_F(TextControlsTest, LinesAddedAreTheLines) {
  for (const char* line : {"one", "", "three"}) memo.AddLine(line);
  EXPECT_EQ(memo.Lines(), (Lines{"one", "", "three"}));
  memo.ClearLines();
  memo.AddLine("again");
  EXPECT_EQ(memo.Lines(), Lines{"again"});
}

TEST_F(TextControlsTest, TypedTextEndingWithANewLineHasNoEmptyLastLine) {
  Type(memo, "ab");
  QTest::keyClick(memo.Widget(), Qt::Key_Return);
  EXPECT_EQ(memo.Lines(), Lines{"ab"});
  // The text now ends in two empty lines and only the last is left out, so one "" remains after
  // "ab".
  QTest::keyClick(memo.Widget(), Qt::Key_Return);
  EXPECT_EQ(memo.Lines(), (Lines{"ab", ""}));
}

TEST_F(TextControlsTest, LongLineWrapsAtTheMemosWidthIntoLinesAsShown) {
  const std::string line = "a line far too long to stand in one line of the memo";
  memo.AddLine(line);
  const Lines lines = memo.Lines();
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const std::string& part : lines) joined += part;
  // Joining without a separator gives the line back only if the blanks at the breaks stay in the
  // parts.
  EXPECT_EQ(joined, line) << "the wrapped lines are the line cut, nothing lost or added";
  // A wider memo wraps it less, whether shown or not.
  memo.SetBounds(0, 0, 2000, 80);
  // At 2000 pixels the line fits whole. The form is still hidden here, so the wrapping must follow
  // SetBounds without a paint; the return to 120 pixels below repeats this with the form shown.
  EXPECT_EQ(memo.Lines(), Lines{line});
  form.Show();
  memo.SetBounds(0, 0, 120, 80);
  EXPECT_EQ(memo.Lines(), lines);
}

// Typing past the memo's last visible line keeps the caret's line in view.
TEST_F(TextControlsTest, TypingPastTheLastVisibleLineScrollsToTheCaret) {
  form.Show();
  TFont big;
  // Twelve lines at 20 points cannot fit into a memo 80 pixels high, so the typing has to scroll.
  big.Size = 20;
  memo.SetFont(big);
  auto* edit = static_cast<QTextEdit*>(memo.Widget());
  for (int line = 0; line < 12; ++line) {
    // Return comes before each line but the first, which leaves the caret on the last line typed
    // and not on an empty one below it.
    if (line > 0) QTest::keyClick(edit, Qt::Key_Return);
    Type(memo, ("line " + std::to_string(line)).c_str());
  }
  // cursorRect() is in viewport coordinates, so a caret in view lies between 0 and the viewport's
  // height. This copy keeps the old position for the comparison after Ctrl+Home.
  const QRect caret = edit->cursorRect();
  EXPECT_GE(caret.top(), 0);
  EXPECT_LE(caret.bottom(), edit->viewport()->height());
  EXPECT_GT(edit->verticalScrollBar()->value(), 0);
  QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_LT(edit->verticalScrollBar()->value(), caret.top()) << "and back up with the caret";
  EXPECT_GE(edit->cursorRect().top(), 0);
}

TEST_F(TextControlsTest, AlignmentLeavesTheLinesAsTheyAre) {
  memo.AddLine("a line far too long to stand in one line of the memo");
  const Lines left = memo.Lines();
  for (TAlignment a : {TAlignment::taCenter, TAlignment::taRightJustify}) {
    memo.SetAlignment(a);
    EXPECT_EQ(memo.Lines(), left);
    EXPECT_EQ(memo.Alignment(), a);
  }
  // Right is the last alignment the loop sets, so the Qt document must hold it as well as the
  // memo's own property.
  EXPECT_EQ(static_cast<QTextEdit*>(memo.Widget())->document()->defaultTextOption().alignment(), Qt::AlignRight);
}

TEST_F(TextControlsTest, RadioButtonsOfOneParentAreOneGroup) {
  int clicks = 0;
  form.Right.OnClick = [&](TObject*) { ++clicks; };
  form.Left.SetChecked(true);
  form.Show();
  // The point (5, 8) is near the left edge and at half the button's 17 pixels of height, where its
  // round mark is.
  QTest::mouseClick(form.Right.Widget(), Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(form.Right.Checked());
  EXPECT_FALSE(form.Left.Checked());
  EXPECT_EQ(clicks, 1);
}

namespace {

// Acts on the real font dialog once it is open, then closes it with OK or Cancel.
void WhenTheFontDialogOpens(const std::function<void(QFontDialog&, QComboBox&)>& act, bool ok) {
  // Call this before Execute(): the timer fires only when the dialog's own event loop runs, while
  // Execute() is blocking. The lambda copies act and ok because this function has returned by
  // then.
  QTimer::singleShot(0, [=] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* fonts = dialog->findChild<QFontDialog*>();
    QComboBox* colours = nullptr;
    // QFontDialog can have combo boxes of its own deeper in the tree; the colour list is the one
    // whose parent is the outer dialog itself.
    for (QComboBox* box : dialog->findChildren<QComboBox*>())
      if (box->parent() == dialog) colours = box;
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(colours, nullptr);
    act(*fonts, *colours);
    if (ok)
      dialog->accept();
    else
      dialog->reject();
  });
}

// Name and size stay at TFont's defaults, which the tests below expect to be "MS Sans Serif" and
// 8.
TFont MsSansSerif() {
  TFont font;
  font.Color = clBlack;
  return font;
}

}  // namespace

TEST_F(TextControlsTest, FontDialogGivesTheFontAndColourChosen) {
  TFontDialog dialog;
  dialog.Font = MsSansSerif();
  WhenTheFontDialogOpens(
      [](QFontDialog& fonts, QComboBox& colours) {
        EXPECT_EQ(fonts.currentFont().pointSize(), 8) << "it starts from its own font";
        EXPECT_EQ(colours.currentText(), "Black");
        QFont serif(QStringLiteral("Liberation Serif"));
        serif.setPointSize(14);
        serif.setBold(true);
        serif.setItalic(true);
        fonts.setCurrentFont(serif);
        colours.setCurrentIndex(colours.findText("Red"));
      },
      true);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font.Name, "Liberation Serif");
  EXPECT_EQ(dialog.Font.Size, 14);
  EXPECT_EQ(dialog.Font.Color, clRed);
  EXPECT_TRUE(dialog.Font.Style.Bold);
  EXPECT_TRUE(dialog.Font.Style.Italic);
  EXPECT_FALSE(dialog.Font.Style.Underline);
}

// Only the size changes, from 8 to 12. The name must come back as it was given, even if Qt shows
// the font with another installed family.
TEST_F(TextControlsTest, FontDialogKeepsTheNameOfAFamilyLeftAsItWas) {
  TFontDialog dialog;
  dialog.Font = MsSansSerif();
  WhenTheFontDialogOpens(
      [](QFontDialog& fonts, QComboBox&) {
        QFont bigger = fonts.currentFont();
        bigger.setPointSize(12);
        fonts.setCurrentFont(bigger);
      },
      true);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font.Name, "MS Sans Serif");
  EXPECT_EQ(dialog.Font.Size, 12);
}

TEST_F(TextControlsTest, FontDialogCancelledKeepsItsFontAndACustomColour) {
  TFontDialog dialog;
  dialog.Font = MsSansSerif();
  // This colour matches no named entry of the list, so the list must show "Custom" and leave the
  // value alone.
  dialog.Font.Color = RGB(1, 2, 3);
  WhenTheFontDialogOpens(
      [](QFontDialog& fonts, QComboBox& colours) {
        EXPECT_EQ(colours.currentText(), "Custom");
        fonts.setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 20));
      },
      false);
  EXPECT_FALSE(dialog.Execute());
  TFont expected = MsSansSerif();
  expected.Color = RGB(1, 2, 3);
  // Comparing the whole font shows that neither the new family nor size 20 got through after
  // Cancel.
  EXPECT_EQ(dialog.Font, expected);
}

TEST_F(TextControlsTest, FontDialogShowsItsSampleInTheColourChosenAndEscapeCancelsIt) {
  TFontDialog dialog;
  dialog.Font = MsSansSerif();
  QColor sampleBefore, sampleAfter;
  // Capturing by reference works here because Execute() keeps this frame alive until the timer has
  // run.
  QTimer::singleShot(0, [&] {
    auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    QLineEdit* sample = nullptr;
    for (auto* edit : open->findChildren<QLineEdit*>())
      if (edit->text() == "AaBbYyZz") sample = edit;
    ASSERT_NE(sample, nullptr);
    sampleBefore = sample->palette().color(QPalette::Text);
    for (QComboBox* box : open->findChildren<QComboBox*>())
      if (box->parent() == open) box->setCurrentIndex(box->findText("Red"));
    // Read straight after the choice, with no event loop between, so the sample must change colour
    // at once.
    sampleAfter = sample->palette().color(QPalette::Text);
    // Escape where the keyboard is when the dialog opens: in the chooser's font name.
    QTest::keyClick(open->focusWidget() ? open->focusWidget() : open, Qt::Key_Escape);
    // Without this way out a dialog that ignored Escape would keep Execute() from returning, and
    // the test would hang.
    if (open->isVisible()) {
      ADD_FAILURE() << "Escape left the dialog open";
      open->reject();
    }
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(sampleBefore, QColor(Qt::black));
  EXPECT_EQ(sampleAfter, QColor(Qt::red));
  // Red was chosen before Escape, yet the font keeps black: a choice reaches dialog.Font only
  // through OK.
  EXPECT_EQ(dialog.Font.Color, clBlack);
}

TEST_F(TextControlsTest, FileDialogShowsEachFilterAsItsDescriptionSaysAndFiltersByItsPatterns) {
  TSaveDialog dialog;
  // Descriptions and patterns alternate between the bars, and a semicolon separates the patterns
  // of one filter. "Bitmap|*.BMP;*.bmp" becomes the Qt filter "Bitmap (*.BMP *.bmp)" but is shown
  // as plain "Bitmap".
  dialog.Filter = "Executable file (*.Exe)|*.exe|Bitmap|*.BMP;*.bmp";
  QStringList shown, filters;
  QTimer::singleShot(0, [&] {
    auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(open, nullptr);
    auto* types = open->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
    filters = open->nameFilters();
    open->reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(shown, (QStringList{"Executable file (*.Exe)", "Bitmap"}));
  EXPECT_EQ(filters, (QStringList{"Executable file (*.Exe) (*.exe)", "Bitmap (*.BMP *.bmp)"}));
}

TEST_F(TextControlsTest, FontDialogHandlerAnswersInPlaceOfTheUser) {
  TFontDialog dialog;
  std::vector<TFont> asked;
  SetFontDialogHandler([&](TFont& font) {
    // The copy is taken before the size changes, so asked holds what each call was given: first
    // the default size, then 30 from the accepted call.
    asked.push_back(font);
    font.Size = 30;
    return asked.size() == 1;  // OK first, then Cancel
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font.Size, 30);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Font.Size, 30);
  // The handler is set outside any one dialog and refers to the local asked, so it must be removed
  // before this test ends.
  SetFontDialogHandler(nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].Size, 30) << "each time from its last font";
}
