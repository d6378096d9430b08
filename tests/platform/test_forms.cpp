/*
 * Drives the application object, forms, controls, a popup menu and a timer, and checks what can be
 * read back: pixels, flags, logs and message boxes. The fixture owns one application and diverts
 * message boxes into a list, so an error report becomes data and nothing waits for a user. A test
 * has the application create a form and then works on the reference it gets; that form becomes the
 * main form, so closing it ends the program. Tests that depend on signals, the mouse or time run
 * the Qt event loop through QTest waits.
 */
#include <csignal>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace {

class FormsTest : public ::testing::Test {
protected:
  FormsTest() {
    app.Title = "Test";
    SetMessageBoxHandler([this](const TMessageBox& box) {
      boxes.push_back(box);
      return 0;
    });
  }
  // The handler captured this, so it must be gone before boxes is destroyed; a destructor's body
  // runs ahead of the members' destruction.
  ~FormsTest() override { SetMessageBoxHandler(nullptr); }

  TApplication app;
  std::vector<TMessageBox> boxes;
};

struct PictureForm : TForm {
  PictureForm() : Image1(*this) {
    SetBorderStyle(TBorderStyle::bsNone);
    Image1.SetBounds(0, 0, 4, 3);
  }
  TImage Image1;
};

}  // namespace

TEST_F(FormsTest, DrawingOnTheFormStaysUntilTheControlsAreRepainted) {
  auto& form = app.CreateForm<PictureForm>();
  // The client area is larger than the 4 x 3 picture, so pixel (5, 4) shows the form's own colour.
  form.SetClientWidth(6);
  form.SetClientHeight(5);
  form.Image1.Canvas().Brush.Color = clRed;
  form.Image1.Canvas().FillRect(Rect(0, 0, 4, 3));
  form.Repaint();
  EXPECT_EQ(form.Canvas().Pixel(1, 1), clRed);
  EXPECT_EQ(form.Canvas().Pixel(5, 4), ColorToRGB(clBtnFace));  // outside the picture

  form.Canvas().SetPixel(1, 1, clBlue);  // straight onto the window
  EXPECT_EQ(form.Canvas().Pixel(1, 1), clBlue);
  EXPECT_EQ(form.Image1.Picture().GetPixel(1, 1), clRed);  // the picture is untouched
  form.Repaint();
  EXPECT_EQ(form.Canvas().Pixel(1, 1), clRed);  // a repaint wipes the drawing
}

TEST_F(FormsTest, CanvasReadsWhatTheFormWouldShowBeforeItEverPainted) {
  auto& form = app.CreateForm<PictureForm>();  // never shown, never painted
  form.SetClientWidth(6);
  form.SetClientHeight(5);
  form.Image1.Canvas().Brush.Color = clRed;
  form.Image1.Canvas().FillRect(Rect(0, 0, 4, 3));
  EXPECT_EQ(form.Canvas().Pixel(1, 1), clRed);
  form.Canvas().SetPixel(2, 2, clBlue);  // stays until what lies under it changes
  EXPECT_EQ(form.Canvas().Pixel(2, 2), clBlue);
  // Changing one picture pixel drops everything drawn on the form: (2, 2) turns red again although
  // only (0, 0) changed.
  form.Image1.Canvas().SetPixel(0, 0, clLime);
  EXPECT_EQ(form.Canvas().Pixel(0, 0), clLime);
  EXPECT_EQ(form.Canvas().Pixel(2, 2), clRed);
}

TEST_F(FormsTest, PictureIsMadeOfTheControlSizeOnFirstUse) {
  auto& form = app.CreateForm<PictureForm>();
  EXPECT_FALSE(form.Image1.HasPicture());
  EXPECT_EQ(form.Image1.Picture().Width(), 4);
  EXPECT_EQ(form.Image1.Picture().Height(), 3);
  EXPECT_EQ(form.Image1.Picture().GetPixel(0, 0), clWhite);
}

TEST_F(FormsTest, ClosingTheMainFormRunsOnCloseAndEndsTheProgram) {
  auto& form = app.CreateForm<PictureForm>();
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  form.Show();
  form.Close();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(app.Terminated());
}

TEST_F(FormsTest, CloseActionNoneKeepsTheForm) {
  auto& form = app.CreateForm<PictureForm>();
  form.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
  form.Show();
  form.Close();
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(app.Terminated());
}

TEST_F(FormsTest, EscapingExceptionsGoToTheDefaultErrorBox) {
  RunHandler([] { throw std::runtime_error("Bad code"); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtError);
  EXPECT_EQ(boxes[0].Caption, "Test");
  EXPECT_EQ(boxes[0].Text, "Bad code");
}

TEST_F(FormsTest, AnExceptionInOnCreateLeavesTheFormAlive) {
  struct Failing : TForm {
    // Set in the constructor, so the handler is in place when CreateForm runs it.
    Failing() {
      OnCreate = [](TObject*) { throw std::runtime_error("start-up failed"); };
    }
  };
  auto& form = app.CreateForm<Failing>();
  EXPECT_EQ(app.MainForm(), &form);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, "start-up failed");
}

TEST_F(FormsTest, TerminationSignalClosesTheMainForm) {
  auto& form = app.CreateForm<PictureForm>();
  int closes = 0;
  form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  form.Show();
  app.CloseMainFormOnSignals();
  ::raise(SIGTERM);
  // Closing needs the event loop to run, so this allows up to 50 waits of 10 ms and stops at the
  // first close.
  for (int i = 0; i < 50 && closes == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(closes, 1);
}

TEST_F(FormsTest, MouseGoesToTheControlAndRightReleaseOpensItsMenu) {
  auto& form = app.CreateForm<PictureForm>();
  form.SetClientWidth(10);
  form.SetClientHeight(10);
  // Handlers get coordinates relative to the control: window point (3, 4) less the corner (2, 3)
  // gives the "1,1" in the log.
  form.Image1.SetBounds(2, 3, 5, 5);
  TPopupMenu menu;
  menu.Add("About1", "&About...");
  form.Image1.PopupMenu = &menu;
  std::vector<std::string> log;
  form.Image1.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
    log.push_back("down " + std::to_string(static_cast<int>(b)) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  form.Image1.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) {
    // Logged from inside the handler to fix the order: the menu opens only after OnMouseUp has
    // run.
    log.push_back(std::string("up, menu ") + (menu.IsOpen() ? "open" : "closed"));
  };
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
  QTest::mousePress(form.Widget(), Qt::RightButton, {}, QPoint(3, 4));
  QTest::mouseRelease(form.Widget(), Qt::RightButton, {}, QPoint(3, 4));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "down 1 1,1");
  EXPECT_EQ(log[1], "up, menu closed");
  EXPECT_TRUE(menu.IsOpen());
  menu.CloseMenu();
}

TEST_F(FormsTest, TimerRunsOnlyWhileEnabledWithAPositiveInterval) {
  // The timer starts enabled: a positive interval alone sets it going below, without a call to
  // SetEnabled.
  TTimer timer;
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  timer.SetInterval(0);
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(5);
  for (int i = 0; i < 100 && ticks == 0; ++i) QTest::qWait(5);
  EXPECT_GT(ticks, 0);
  timer.SetEnabled(false);
  // The count is taken after disabling, then 30 ms pass, six intervals of 5 ms, in which it must
  // not grow.
  const int stopped = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, stopped);
}
