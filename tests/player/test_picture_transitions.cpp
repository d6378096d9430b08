#include <set>
#include <string>

#include <gtest/gtest.h>

#include "player/PictureTransitions.h"
#include "support/TransitionFixtures.h"

namespace {

const TTileOrder& Order() { return StandardTileOrder(); }

const TColor kOld = RGB(1, 2, 3);  // never a pattern colour (blue 200)

std::string Name(TPictureEffect e) { return "code " + std::to_string(static_cast<int>(e)); }

std::vector<TPictureEffect> AllEffects() {
  std::vector<TPictureEffect> all;
  for (int code = 1; code <= 13; ++code) all.push_back(static_cast<TPictureEffect>(code));
  return all;
}

// The effects that uncover the new picture in place, without moving or scaling it.
bool InPlace(TPictureEffect e) {
  return e == TPictureEffect::Blinds || e == TPictureEffect::Mosaic || e == TPictureEffect::OpenHorizontally ||
         e == TPictureEffect::OpenVertically;
}

void Play(TPictureEffect effect, int steps, const TBitmap& picture, TBitmap& card, TCardSize size) {
  for (int c = steps; c >= 1; --c) DrawPictureStep(effect, {steps, c}, picture, card, size, Order());
}

}  // namespace

// After the last step the card shows the new picture whole; a picture smaller than the
// card leaves white where it does not reach, a larger one is cut at the card's edges.
TEST(PictureTransitions, LastStepShowsTheNewPictureOverTheCard) {
  struct Size {
    int cardW, cardH, pictureW, pictureH;
  };
  const Size sizes[] = {{1, 1, 1, 1}, {7, 5, 7, 5}, {8, 6, 8, 6}, {13, 11, 13, 11}, {9, 7, 5, 4}, {6, 5, 9, 8}};
  for (TPictureEffect effect : AllEffects())
    for (int steps : {1, 2, 3, 20, 60, 250})
      for (const Size& s : sizes) {
        auto picture = PatternBitmap(s.pictureW, s.pictureH);
        auto card = FilledBitmap(s.cardW, s.cardH, kOld);
        Play(effect, steps, *picture, *card, {s.cardW, s.cardH});
        EXPECT_EQ(FirstDifference(*card, *picture, s.cardW, s.cardH), "")
            << Name(effect) << " N=" << steps << " card " << s.cardW << "x" << s.cardH << " picture "
            << s.pictureW << "x" << s.pictureH;
      }
}

// Between the first and the last step the card holds only the previous picture and pieces
// of the new one, and what has been uncovered is never given back; the in-place effects
// put every new pixel at its own place.
TEST(PictureTransitions, UncoveredAreasKeepThePreviousPicture) {
  const int w = 40, h = 30, steps = 20;
  auto picture = PatternBitmap(w, h);
  for (TPictureEffect effect : AllEffects()) {
    if (effect == TPictureEffect::Fade) continue;  // recolours every pixel at once
    auto card = FilledBitmap(w, h, kOld);
    int previousOld = w * h;
    for (int c = steps; c >= 1; --c) {
      DrawPictureStep(effect, {steps, c}, *picture, *card, {w, h}, Order());
      int old = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const TColor p = card->GetPixel(x, y);
          if (p == kOld) {
            ++old;
            continue;
          }
          ASSERT_EQ(GetBValue(p), 200) << Name(effect) << " c=" << c << " at " << x << "," << y;
          if (InPlace(effect)) {
            ASSERT_EQ(p, picture->GetPixel(x, y)) << Name(effect) << " c=" << c;
          }
        }
      EXPECT_LE(old, previousOld) << Name(effect) << " c=" << c;
      if (c == steps / 2) {
        EXPECT_TRUE(old > 0 && old < w * h) << Name(effect) << " halfway: " << old;
      }
      previousOld = old;
    }
    EXPECT_EQ(previousOld, 0) << Name(effect);
  }
}

TEST(PictureTransitions, MosaicKeepsTheTilesOfEarlierSteps) {
  const int w = 30, h = 20, steps = 20;
  auto picture = PatternBitmap(w, h);
  auto card = FilledBitmap(w, h, kOld);
  DrawPictureStep(TPictureEffect::Mosaic, {steps, steps}, *picture, *card, {w, h}, Order());
  // Entry 99 is column 7, row 7: pixels (21..23, 14..15).
  EXPECT_EQ(card->GetPixel(22, 15), picture->GetPixel(22, 15));
  EXPECT_EQ(card->GetPixel(0, 0), kOld);
  DrawPictureStep(TPictureEffect::Mosaic, {steps, steps - 1}, *picture, *card, {w, h}, Order());
  EXPECT_EQ(card->GetPixel(22, 15), picture->GetPixel(22, 15));
}

TEST(PictureTransitions, ScaledCopiesPickPixelsOfTheWholePicture) {
  // Zoom halfway draws the whole picture, shrunk, into a centred rectangle.
  const int w = 40, h = 20;
  auto picture = PatternBitmap(w, h);
  auto card = FilledBitmap(w, h, kOld);
  DrawPictureStep(TPictureEffect::Zoom, {2, 2}, *picture, *card, {w, h}, Order());
  EXPECT_EQ(card->GetPixel(9, 4), kOld);
  EXPECT_EQ(card->GetPixel(10, 5), picture->GetPixel(1, 1));   // nearest to the corner
  EXPECT_EQ(card->GetPixel(29, 14), picture->GetPixel(39, 19));
  EXPECT_EQ(card->GetPixel(30, 15), kOld);
}

// The fade through whole rows must give the pixels of the specified drawing: one pixel at
// a time through the two canvases.
TEST(PictureTransitions, FadeMatchesThePixelByPixelDrawing) {
  auto reference = [](TStep step, const TBitmap& from, TBitmap& to, TCardSize card) {
    const std::int64_t n = step.Count, c = step.Counter;
    for (int y = 0; y < card.Height; ++y)
      for (int x = 0; x < card.Width; ++x) {
        const TColor p = from.Canvas().Pixel(x, y);
        auto f = [&](std::uint8_t v) { return static_cast<std::uint8_t>((255 * (c - 1) + v * (n - c + 1)) / n); };
        to.Canvas().SetPixel(x, y, RGB(f(GetRValue(p)), f(GetGValue(p)), f(GetBValue(p))));
      }
  };
  struct Case {
    TPixelFormat picture, card;
    int pictureW, pictureH, cardW, cardH, cardBitmapW, cardBitmapH;
  };
  using enum TPixelFormat;
  const Case cases[] = {
      {pf24bit, pf24bit, 16, 12, 16, 12, 16, 12},
      {pf24bit, pf24bit, 10, 6, 16, 12, 16, 12},  // smaller picture: white around it
      {pf24bit, pf24bit, 16, 12, 16, 12, 12, 9},  // card picture smaller than the card
      {pf8bit, pf8bit, 16, 12, 16, 12, 16, 12},
      {pf8bit, pf8bit, 10, 6, 16, 12, 16, 12},
      {pf8bit, pf24bit, 16, 12, 16, 12, 16, 12},
      {pf24bit, pf8bit, 16, 12, 16, 12, 16, 12},
  };
  for (const Case& k : cases)
    for (TStep step : {TStep{4, 4}, TStep{7, 3}, TStep{7, 1}}) {
      auto picture = PatternBitmap(k.pictureW, k.pictureH, 90, k.picture);
      auto ours = PatternBitmap(k.cardBitmapW, k.cardBitmapH, 30, k.card);
      auto theirs = PatternBitmap(k.cardBitmapW, k.cardBitmapH, 30, k.card);
      DrawFadeStep(step, *picture, *ours, {k.cardW, k.cardH});
      reference(step, *picture, *theirs, {k.cardW, k.cardH});
      ASSERT_EQ(ours->PixelFormat(), k.card);
      EXPECT_EQ(FirstDifference(*ours, *theirs, k.cardBitmapW, k.cardBitmapH), "")
          << "case " << (&k - cases) << " N=" << step.Count << " c=" << step.Counter;
    }
}

// Each step draws exactly its listed copies, made one after the other through the canvas,
// whatever shortcut it takes: on cards larger and smaller than their pictures and than
// the card picture.
TEST(PictureTransitions, EveryStepDrawsItsCopies) {
  struct Size {
    int pictureW, pictureH, cardW, cardH, bitmapW, bitmapH;
  };
  const Size sizes[] = {{45, 17, 45, 17, 45, 17}, {50, 20, 45, 17, 45, 17}, {30, 10, 45, 17, 45, 17},
                        {45, 17, 45, 17, 33, 12}, {19, 3, 19, 3, 19, 3}};
  for (TPictureEffect effect : AllEffects()) {
    if (effect == TPictureEffect::Fade) continue;  // recolours, copies nothing
    for (const Size& s : sizes)
      for (const TStep step : {TStep{20, 20}, TStep{20, 13}, TStep{20, 1}, TStep{7, 4}}) {
        auto picture = PatternBitmap(s.pictureW, s.pictureH);
        auto ours = PatternBitmap(s.bitmapW, s.bitmapH, 30);
        auto copies = PatternBitmap(s.bitmapW, s.bitmapH, 30);
        DrawPictureStep(effect, step, *picture, *ours, {s.cardW, s.cardH}, Order());
        for (const TCopy& copy : PictureCopies(effect, step, {s.cardW, s.cardH}, Order()))
          copies->Canvas().CopyRect(copy.Dest, picture->Canvas(), copy.Source);
        EXPECT_EQ(FirstDifference(*ours, *copies, s.bitmapW, s.bitmapH), "")
            << Name(effect) << " N=" << step.Count << " c=" << step.Counter << " card " << s.cardW << "x" << s.cardH;
      }
  }
}

// Every channel value, on the red, green and blue channels at once, through steps of short
// and very long fades: each pixel gets exactly the channels of the formula. A row of 259
// pixels, so that its end is not a whole group of four.
TEST(PictureTransitions, FadeGivesEveryChannelValueItsExactResult) {
  const int w = 259;
  TBitmap picture(w, 1);
  for (int x = 0; x < w; ++x)
    picture.PutPixel(x, 0, RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(255 - x % 256)));
  for (const int n : {1, 2, 3, 20, 97, 2000, 65537, 42949672}) {
    for (const int c : {n, n / 2 + 1, n / 3 + 1, 2, 1}) {
      if (c < 1 || c > n) continue;
      const TStep step{n, c};
      TBitmap card(w, 1);
      DrawFadeStep(step, picture, card, {w, 1});
      for (int x = 0; x < w; ++x) {
        const TColor p = picture.GetPixel(x, 0);
        ASSERT_EQ(card.GetPixel(x, 0),
                  RGB(FadeChannel(GetRValue(p), step), FadeChannel(GetGValue(p), step), FadeChannel(GetBValue(p), step)))
            << "N=" << n << " c=" << c << " x=" << x;
      }
    }
  }
}

TEST(PictureTransitions, FadeTellsTheCardCanvasOnce) {
  auto picture = PatternBitmap(5, 5);
  auto card = FilledBitmap(5, 5, kOld);
  int changes = 0;
  card->Canvas().OnChange = [&] { ++changes; };
  DrawFadeStep({3, 2}, *picture, *card, {5, 5});
  EXPECT_EQ(changes, 1);
}
