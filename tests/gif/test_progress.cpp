/*
 * Exercises the progress form from its starting state to the painted needle. Two tests use the
 * instance that ProgressForm() hands out on every call, so what one leaves behind is there for the
 * other; the remaining two build a form of their own. The first test expects the shared needle at
 * 0 and therefore has to run before the hook test, which moves it to 30 and hides the window but
 * does not reset the gauge.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gif/FmProgr.h"
#include "gif/progress.h"

TEST(ProgressWindow, StartsHiddenWithABlueNeedleGaugeFillingIt) {
  TProgressForm& form = ProgressForm();
  EXPECT_EQ(&form, &ProgressForm());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.Caption(), "Progress");
  EXPECT_EQ(form.Width(), 275);
  EXPECT_EQ(form.Height(), 157);
  EXPECT_EQ(form.Gauge1.Kind, TGaugeKind::gkNeedle);
  EXPECT_EQ(form.Gauge1.ForeColor, clBlue);
  EXPECT_EQ(form.Gauge1.Progress(), 0);
  EXPECT_EQ(form.Gauge1.Width(), form.ClientWidth());
  EXPECT_EQ(form.Gauge1.Height(), form.ClientHeight());
}

TEST(ProgressWindow, SetProgressShowsOrHides) {
  TProgressForm form;
  struct Case {
    float fraction;
    bool visible;
    int needle;  // unchanged when hidden
  };
  const Case cases[] = {
      {0.5f, true, 50},  {0.996f, true, 100}, {0.125f, true, 12},  // a half goes to the even side
      {1.0f, false, 12}, {0.25f, true, 25},   {std::numeric_limits<float>::quiet_NaN(), false, 25},
  };
  // One form takes the rows in order, so a hidden row expects the needle of the row before it: 1.0
  // leaves 12 and NaN leaves 25.
  for (const Case& c : cases) {
    form.SetProgress(c.fraction);
    EXPECT_EQ(form.Visible(), c.visible) << c.fraction;
    EXPECT_EQ(form.Gauge1.Progress(), c.needle) << c.fraction;
  }
}

TEST(ProgressWindow, HookShowsProgressAndProcessesMessages) {
  int turns = 0;
  AppHooks::InstallProcessMessages([&] { ++turns; });
  ProgressProc(0.3f);
  // The installed lambda refers to the local counter, so it has to be taken out before the test
  // returns.
  AppHooks::InstallProcessMessages(nullptr);
  EXPECT_EQ(turns, 1);
  EXPECT_TRUE(ProgressForm().Visible());
  EXPECT_EQ(ProgressForm().Gauge1.Progress(), 30);
  ProgressForm().Hide();
}

TEST(ProgressWindow, NeedlePointsAlongTheDial) {
  TProgressForm form;
  TBitmap surface(form.Gauge1.Width(), form.Gauge1.Height());
  auto bluePixels = [&](bool leftHalf) {
    int n = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        if (surface.Canvas().Pixel(x, y) == clBlue && (x < surface.Width() / 2 - 1) == leftHalf) ++n;
      }
    }
    return n;
  };
  form.Gauge1.SetProgress(0);
  form.Gauge1.Paint(surface.Canvas());
  EXPECT_GT(bluePixels(true), 20);
  EXPECT_LT(bluePixels(false), 5);
  form.Gauge1.SetProgress(100);
  form.Gauge1.Paint(surface.Canvas());
  EXPECT_GT(bluePixels(false), 20);
  EXPECT_LT(bluePixels(true), 5);
}
