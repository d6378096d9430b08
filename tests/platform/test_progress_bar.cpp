// The progress bar, and what a window just shown puts on the screen when it is repainted
// before the handler that showed it returns: a centred label of several lines above a bar.
#include <algorithm>

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

struct ProgressForm : TForm {
  ProgressForm() : Label1(*this), ProgressBar1(*this) {
    SetBorderStyle(TBorderStyle::bsToolWindow);
    SetClientWidth(235);
    SetClientHeight(62);
    Label1.SetAutoSize(false);
    Label1.SetAlignment(TAlignment::taCenter);
    Label1.SetBounds(0, 0, 235, 41);
    ProgressBar1.SetBounds(0, 46, 235, 16);
  }
  TLabel Label1;
  TProgressBar ProgressBar1;
};

// The columns of the label's glyph pixels (the font's colour) between two rows.
struct TInk {
  int Left = -1, Right = -1;
  bool Any() const { return Left >= 0; }
};
TInk InkBetween(const QImage& shot, int top, int bottom) {
  TInk ink;
  const QRgb black = qRgb(0, 0, 0);
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) == black) {
        ink.Left = ink.Left < 0 ? x : std::min(ink.Left, x);
        ink.Right = std::max(ink.Right, x);
      }
  return ink;
}

}  // namespace

TEST(ProgressBar, PositionStaysWithinItsRange) {
  TApplication app;
  ProgressForm form;
  TProgressBar& bar = form.ProgressBar1;
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);
  EXPECT_EQ(bar.Position(), 0);
  for (const auto& [set, got] : std::vector<std::pair<int, int>>{{66, 66}, {150, 100}, {-5, 0}, {100, 100}}) {
    bar.SetPosition(set);
    EXPECT_EQ(bar.Position(), got) << set;
  }
}

TEST(ProgressBar, WindowJustShownShowsItsRepaintAtOnce) {
  TApplication app;
  ProgressForm form;
  form.Show();
  // Nothing lets the message loop run from here to the grab.
  form.Label1.SetCaption("\rSaving Background...\rTransition #2");
  form.ProgressBar1.SetPosition(50);
  form.Repaint();
  const QImage shot = QGuiApplication::primaryScreen()->grabWindow(form.Window()->winId()).toImage();

  ASSERT_EQ(shot.width(), 235);
  ASSERT_EQ(shot.height(), 62);
  const int line = QFontMetrics(ToQFont(form.Label1.Font())).height();
  EXPECT_FALSE(InkBetween(shot, 0, line).Any()) << "the first line is empty";
  for (int n : {1, 2}) {
    const TInk ink = InkBetween(shot, n * line, (n + 1) * line);
    ASSERT_TRUE(ink.Any()) << "line " << n;
    EXPECT_NEAR(ink.Left + ink.Right, 235 - 1, 3) << "line " << n << " is centred";
  }
  const QRgb filled = shot.pixel(40, 54), empty = shot.pixel(195, 54);
  EXPECT_NE(filled, empty) << "the bar is half full";
}
