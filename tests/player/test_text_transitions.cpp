#include <string>

#include <gtest/gtest.h>

#include "player/TextTransitions.h"
#include "support/TransitionFixtures.h"

namespace {

const TTileOrder& Order() { return StandardTileOrder(); }

const TColor kOld = RGB(1, 2, 3);  // never a pattern colour (blue 200)
const int kCardW = 12, kCardH = 10;

std::string Name(TTextEffect e) { return "code " + std::to_string(static_cast<int>(e)); }

std::vector<TTextEffect> AllEffects() {
  std::vector<TTextEffect> all;
  for (int code = 101; code <= 108; ++code) all.push_back(static_cast<TTextEffect>(code));
  return all;
}

// What the target should show at (x, y) with the columns [0, shownWidth) of the sprite
// standing at place.
TColor Expected(int x, int y, const TBitmap& sprite, TPlace place, int shownWidth) {
  const int sx = x - place.X, sy = y - place.Y;
  const bool inside = sx >= 0 && sy >= 0 && sx < shownWidth && sy < sprite.Height();
  return inside ? sprite.GetPixel(sx, sy) : kOld;
}

struct TextRun {
  std::unique_ptr<TBitmap> sprite = PatternBitmap(1, 1);
  std::unique_ptr<TBitmap> target = FilledBitmap(kCardW, kCardH, kOld);
  TBitmap work;
};

}  // namespace

// After the last step the text picture stands whole at its place (108: its left half),
// clipped at the card's edges; the rest of the card is as before.
TEST(TextTransitions, LastStepShowsTheTextPictureAtItsPlace) {
  struct Sprite {
    int w, h;
  };
  const Sprite sprites[] = {{1, 1}, {7, 5}, {8, 6}, {20, 3}};
  const TPlace places[] = {{0, 0}, {3, 2}, {-3, -2}, {8, 7}, {-30, 0}};
  for (TTextEffect effect : AllEffects())
    for (int steps : {1, 2, 3, 20, 60, 250})
      for (const Sprite& s : sprites)
        for (TPlace place : places) {
          TextRun run;
          run.sprite = PatternBitmap(s.w, s.h);
          for (int c = steps; c >= 1; --c)
            DrawTextStep(effect, {steps, c}, *run.sprite, place, run.work, run.target->Canvas(), Order());
          const int shown = effect == TTextEffect::LeftHalfIn ? Nearest(s.w * 0.5L) : s.w;
          for (int y = 0; y < kCardH; ++y)
            for (int x = 0; x < kCardW; ++x)
              ASSERT_EQ(run.target->GetPixel(x, y), Expected(x, y, *run.sprite, place, shown))
                  << Name(effect) << " N=" << steps << " sprite " << s.w << "x" << s.h << " at " << place.X << ","
                  << place.Y << " pixel " << x << "," << y;
        }
}

// Every step uncovers the text picture where it finally stands and takes back nothing it
// uncovered; the rest of the card keeps the previous picture.
TEST(TextTransitions, UncoveredAreasKeepThePreviousPicture) {
  const int steps = 20;
  const TPlace place{1, 2};
  for (TTextEffect effect : AllEffects()) {
    if (effect == TTextEffect::LeftHalfIn) continue;  // moves its content: below
    TextRun run;
    run.sprite = PatternBitmap(10, 7);
    int previousShown = 0;
    for (int c = steps; c >= 1; --c) {
      DrawTextStep(effect, {steps, c}, *run.sprite, place, run.work, run.target->Canvas(), Order());
      int shown = 0;
      for (int y = 0; y < kCardH; ++y)
        for (int x = 0; x < kCardW; ++x) {
          const TColor p = run.target->GetPixel(x, y);
          if (p == kOld) continue;
          ++shown;
          ASSERT_EQ(p, run.sprite->GetPixel(x - place.X, y - place.Y)) << Name(effect) << " c=" << c;
        }
      EXPECT_GE(shown, previousShown) << Name(effect) << " c=" << c;
      if (c == steps / 2) {
        EXPECT_TRUE(shown > 0 && shown < 70) << Name(effect) << " halfway: " << shown;
      }
      previousShown = shown;
    }
    EXPECT_EQ(previousShown, 70) << Name(effect);
  }
}

TEST(TextTransitions, LeftHalfSlidesInFromTheLeftEdgeOfItsPlace) {
  TextRun run;
  run.sprite = PatternBitmap(8, 3);
  const TPlace place{2, 1};
  // First of 4 steps: column 3 of the sprite stands at column 0 of its place.
  DrawTextStep(TTextEffect::LeftHalfIn, {4, 4}, *run.sprite, place, run.work, run.target->Canvas(), Order());
  EXPECT_EQ(run.target->GetPixel(2, 1), run.sprite->GetPixel(3, 0));
  EXPECT_EQ(run.target->GetPixel(3, 1), kOld);
  // Third step: columns 1 to 3 at columns 0 to 2.
  DrawTextStep(TTextEffect::LeftHalfIn, {4, 2}, *run.sprite, place, run.work, run.target->Canvas(), Order());
  EXPECT_EQ(run.target->GetPixel(2, 2), run.sprite->GetPixel(1, 1));
  EXPECT_EQ(run.target->GetPixel(4, 2), run.sprite->GetPixel(3, 1));
  EXPECT_EQ(run.target->GetPixel(5, 2), kOld);
}

// An empty part neither resizes the scratch bitmap nor draws.
TEST(TextTransitions, EmptyPartsTouchNothing) {
  TextRun run;
  run.sprite = PatternBitmap(200, 40);
  run.work.SetSize(3, 3);
  int draws = 0;
  run.target->Canvas().OnChange = [&] { ++draws; };
  DrawTextStep(TTextEffect::SlideDown, {100, 100}, *run.sprite, {0, 0}, run.work, run.target->Canvas(), Order());
  DrawTextStep(TTextEffect::Blinds, {40, 40}, *run.sprite, {0, 0}, run.work, run.target->Canvas(), Order());
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(run.work.Width(), 3);
  EXPECT_EQ(run.work.Height(), 3);
  DrawTextStep(TTextEffect::SlideDown, {100, 99}, *run.sprite, {0, 0}, run.work, run.target->Canvas(), Order());
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(run.work.Width(), 200);
  EXPECT_EQ(run.work.Height(), 1);
}

// Only the mosaic leaves the drawing of earlier steps to the target: a step draws its
// own tiles and no others.
TEST(TextTransitions, MosaicStepDrawsOnlyItsOwnTiles) {
  TextRun run;
  run.sprite = PatternBitmap(10, 10);
  DrawTextStep(TTextEffect::Mosaic, {100, 99}, *run.sprite, {0, 0}, run.work, run.target->Canvas(), Order());
  // Step 99 of 100 draws entries 98 and 99: (0, 1) and (7, 7).
  int shown = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) shown += run.target->GetPixel(x, y) != kOld;
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(run.target->GetPixel(0, 1), run.sprite->GetPixel(0, 1));
  EXPECT_EQ(run.target->GetPixel(7, 7), run.sprite->GetPixel(7, 7));
}
