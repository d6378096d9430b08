#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"

namespace {

// The card window of a small card, shown on the offscreen screen, with message boxes read
// instead of shown.
class CardWindowTest : public ::testing::Test {
protected:
  CardWindowTest() {
    app.Title = "Zandrel";
    SetMessageBoxHandler([this](const TMessageBox& box) {
      boxes.push_back(box);
      return 0;
    });
    const std::string card = work.Path() + "card";
    WriteWholeFile(card, CardBytes("player code, Fin textes and all\r\n",
                                   {{"fond1.gif", "GIF89a..."}, {"script.txt", "40\r\n30\r\n"}}));
    form = std::make_unique<TForm1>(card);
    form->FormCreate(form.get());
    form->Timer1.SetEnabled(false);  // the tests drive the window themselves
    form->Show();
    form->SetLeft(200);
    form->SetTop(100);
    form->SetWidth(40);
    form->SetHeight(30);
  }
  ~CardWindowTest() override {
    form->PopupMenu1.CloseMenu();
    SetMessageBoxHandler(nullptr);
  }

  // A mouse event on the card at a screen position, as the window system delivers it.
  void Mouse(QEvent::Type type, int screenX, int screenY, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* widget = form->Widget();
    const QPointF global(screenX, screenY);
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  void Press(int x, int y, Qt::MouseButton button) { Mouse(QEvent::MouseButtonPress, x, y, button, button); }
  void MoveTo(int x, int y, Qt::MouseButtons held) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, held); }
  void Release(int x, int y, Qt::MouseButton button) { Mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton); }

  TApplication app;
  TPrivateFolder work{"card-window-test-"};
  std::vector<TMessageBox> boxes;
  std::unique_ptr<TForm1> form;
};

struct TDragCase {
  const char* Name;
  Qt::MouseButton Button;
  bool MenuOpens;
};
// Names the case in CTest's list, in place of a dump of its bytes.
void PrintTo(const TDragCase& c, std::ostream* os) { *os << c.Name; }

class CardWindowDrag : public CardWindowTest, public ::testing::WithParamInterface<TDragCase> {};

// The pointer goes down at (210, 110), 10 pixels into the card, and travels by (+30, -20)
// in three moves: the window follows it, whatever moved it before each move.
TEST_P(CardWindowDrag, WindowFollowsThePointer) {
  const TDragCase& c = GetParam();
  Press(210, 110, c.Button);
  EXPECT_TRUE(form->Dragging);
  EXPECT_EQ(form->DownX, 10);
  EXPECT_EQ(form->DownY, 10);

  const auto start = std::chrono::steady_clock::now();
  MoveTo(215, 113, c.Button);
  EXPECT_EQ(form->Left(), 205);
  EXPECT_EQ(form->Top(), 103);
  MoveTo(230, 100, c.Button);
  MoveTo(240, 90, c.Button);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));  // 10 ms a move
  EXPECT_EQ(form->Left(), 230);
  EXPECT_EQ(form->Top(), 80);

  Release(240, 90, c.Button);
  EXPECT_FALSE(form->Dragging);
  EXPECT_EQ(form->PopupMenu1.IsOpen(), c.MenuOpens);
  MoveTo(260, 95, Qt::NoButton);
  EXPECT_EQ(form->Left(), 230);
  EXPECT_EQ(form->Top(), 80);
}

INSTANTIATE_TEST_SUITE_P(CardWindow, CardWindowDrag,
                         ::testing::Values(TDragCase{"LeftButton", Qt::LeftButton, false},
                                           TDragCase{"RightButtonEndsWithTheMenu", Qt::RightButton, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CardWindowTest, MoveWithoutAPressLeavesTheWindow) {
  MoveTo(215, 113, Qt::NoButton);
  form->Image1MouseMove(form.get(), TShiftState{}, 30, 25);
  EXPECT_EQ(form->Left(), 200);
  EXPECT_EQ(form->Top(), 100);
}

TEST_F(CardWindowTest, TooltipShowsTheCardHint) {
  QWidget* widget = form->Widget();
  QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(widget, &event);
  EXPECT_EQ(QToolTip::text().toStdString(), "Left Click to move window / Right Click to Menu");
  QToolTip::hideText();
}

TEST_F(CardWindowTest, AboutShowsTheNameUnderTheApplicationTitle) {
  app.Title = "Zandrel card";  // the caption follows the title, not the first line
  form->About1.Click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtCustom);  // the simple dialog: no icon
  EXPECT_EQ(boxes[0].Caption, "Zandrel card");
  EXPECT_EQ(boxes[0].Text.substr(0, boxes[0].Text.find('\r')), "Zandrel");
  EXPECT_NE(boxes[0].Text.find('\r'), std::string::npos);
  EXPECT_EQ(boxes[0].Buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(form->Visible());
}

TEST_F(CardWindowTest, CloseDeletesEveryExtractedFile) {
  const std::string folder = form->TempFolder;
  ASSERT_EQ(form->ExtractedFiles.Count(), 2);
  form->Close1.Click();
  EXPECT_FALSE(form->Visible());
  for (const std::string& path : form->ExtractedFiles) EXPECT_FALSE(FileExists(path)) << path;
  EXPECT_FALSE(std::filesystem::exists(folder));
}

struct TOpeningCase {
  const char* Name;
  void (TForm1::*Procedure)();
  int Step;
  int Left, Top, Width, Height;
};
void PrintTo(const TOpeningCase& c, std::ostream* os) { *os << c.Name; }

class CardWindowOpening : public CardWindowTest, public ::testing::WithParamInterface<TOpeningCase> {};

// A 640 x 480 card opening in 20 steps around (500, 400).
TEST_P(CardWindowOpening, StepSetsTheWindowBounds) {
  const TOpeningCase& c = GetParam();
  form->CentreX = 500;
  form->CentreY = 400;
  form->TargetWidth = 640;
  form->TargetHeight = 480;
  form->StepCount = 20;
  form->StepCounter = c.Step;
  (form.get()->*c.Procedure)();
  EXPECT_EQ(form->Left(), c.Left);
  EXPECT_EQ(form->Top(), c.Top);
  EXPECT_EQ(form->Width(), c.Width);
  EXPECT_EQ(form->Height(), c.Height);
  EXPECT_EQ(form->ClientWidth(), c.Width);  // no border: the bounds are the client area
}

INSTANTIATE_TEST_SUITE_P(CardWindow, CardWindowOpening,
                         ::testing::Values(TOpeningCase{"ZoomFirst", &TForm1::szoom, 20, 484, 388, 32, 24},
                                           TOpeningCase{"ZoomLast", &TForm1::szoom, 1, 180, 160, 640, 480},
                                           TOpeningCase{"SlideDownFirst", &TForm1::sbas, 20, 180, 160, 640, 24},
                                           TOpeningCase{"SlideRightFirst", &TForm1::sGauche, 20, 180, 160, 32, 480}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The opening line as the card's first line: the effect grows the 1 x 1 window that
// start-up placed at the screen centre, from that window's centre.
TEST_F(CardWindowTest, OpeningGrowsFromTheCentreOfTheFirstWindow) {
  const std::string card = work.Path() + "opening card";
  WriteWholeFile(card, CardBytes("player code, Fin textes and all\r\n",
                                 {{"script.txt", "640\r\n480\r\ns1: :1000,640,480\r\n"}}));
  TForm1 opening(card);
  opening.FormCreate(&opening);
  opening.Show();
  opening.Timer1Timer(&opening.Timer1);
  const int centreX = (Screen::Width() - 1) / 2;
  const int centreY = (Screen::Height() - 1) / 2;
  EXPECT_EQ(opening.CentreX, centreX);
  EXPECT_EQ(opening.CentreY, centreY);
  ASSERT_EQ(opening.StepCounter, 20);

  opening.Timer2Timer(&opening.Timer2);  // one twentieth of the card at the first step
  EXPECT_EQ(opening.Width(), 32);
  EXPECT_EQ(opening.Height(), 24);
  EXPECT_EQ(opening.Left(), centreX - 16);
  EXPECT_EQ(opening.Top(), centreY - 12);
  for (int step = 19; step >= 1; --step) opening.Timer2Timer(&opening.Timer2);
  EXPECT_EQ(opening.Width(), 640);
  EXPECT_EQ(opening.Height(), 480);
  EXPECT_EQ(opening.Left(), centreX - 320);
  EXPECT_EQ(opening.Top(), centreY - 240);
  EXPECT_FALSE(opening.Timer2.Enabled());
}

// An opening line after the window already has a size of its own: the effect grows
// around the centre of that window, left + width div 2 and top + height div 2.
TEST_F(CardWindowTest, OpeningGrowsFromTheCentreOfAWindowLargerThanADot) {
  struct Case {
    const char* command;
    int firstLeft, firstTop, firstWidth, firstHeight;
  };
  // A window of 101 x 61 at (200, 100): its centre is (250, 130).
  for (const Case& c : {Case{"s1", 250 - 16, 130 - 12, 32, 24}, Case{"s2", 250 - 320, 130 - 240, 640, 24},
                        Case{"s3", 250 - 320, 130 - 240, 32, 480}}) {
    SCOPED_TRACE(c.command);
    const std::string card = work.Path() + "opening card";
    const std::string script = std::string("640\r\n480\r\ns0: :0,101,61\r\n") + c.command + ": :1000,640,480\r\n";
    WriteWholeFile(card, CardBytes("player code, Fin textes and all\r\n", {{"script.txt", script}}));
    TForm1 opening(card);
    opening.FormCreate(&opening);
    opening.Show();
    opening.SetLeft(200);
    opening.SetTop(100);
    opening.Timer1Timer(&opening.Timer1);
    ASSERT_EQ(opening.Width(), 101);
    EXPECT_EQ(opening.CentreX, 250);
    EXPECT_EQ(opening.CentreY, 130);

    opening.Timer2Timer(&opening.Timer2);
    EXPECT_EQ(Rect(opening.Left(), opening.Top(), opening.Width(), opening.Height()),
              Rect(c.firstLeft, c.firstTop, c.firstWidth, c.firstHeight));
    for (int step = 19; step >= 1; --step) opening.Timer2Timer(&opening.Timer2);
    EXPECT_EQ(Rect(opening.Left(), opening.Top(), opening.Width(), opening.Height()), Rect(250 - 320, 130 - 240, 640, 480));
  }
}

}  // namespace
