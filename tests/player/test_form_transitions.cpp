// The transition procedures of the card window, run through the effect tick as the
// sequencer runs them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"
#include "player/PictureTransitions.h"
#include "player/TextTransitions.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/TransitionFixtures.h"

namespace {

constexpr int kW = 40, kH = 30;

class FormTransitionsTest : public ::testing::Test {
protected:
  FormTransitionsTest() {
    const std::string card = work.Path() + "card";
    WriteWholeFile(card, CardBytes("player code\r\n", {{"script.txt", "40\r\n30\r\n"}}));
    form = std::make_unique<TForm1>(card);
    form->FormCreate(form.get());
    form->Timer1.SetEnabled(false);  // the tests drive the ticks themselves
    form->SetClientWidth(kW);
    form->SetClientHeight(kH);
    // The previous card picture, shown on the window.
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 30));
    form->Repaint();
    form->NewPicture = PatternBitmap(kW, kH, 200);
    form->Sprite = PatternBitmap(15, 9, 120);
    form->SpriteX = 30;  // partly off the card's right edge
    form->SpriteY = 4;
  }

  void Start(int code, int steps) {
    form->EffectCode = code;
    form->StepCount = form->StepCounter = steps;
    form->Timer2.SetEnabled(true);
  }
  void EffectTicks(int count) {
    for (int i = 0; i < count; ++i) form->Timer2Timer(&form->Timer2);
  }
  TBitmap& CardPicture() { return form->Image1.Picture(); }
  TBitmap& Window() { return form->Canvas().Bitmap(); }

  TApplication app;
  TPrivateFolder work{"form-transitions-test-"};
  std::unique_ptr<TForm1> form;
};

}  // namespace

// Each code reaches its own procedure, which draws on its own target: one middle step of
// the tick gives the pixels of the plain drawing of that effect.
TEST_F(FormTransitionsTest, EachCodeDrawsItsOwnEffectOnItsTarget) {
  for (int code = 1; code <= 13; ++code) {
    SCOPED_TRACE(code);
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 30));
    auto expected = PatternBitmap(kW, kH, 30);
    DrawPictureStep(static_cast<TPictureEffect>(code), {10, 6}, *form->NewPicture, *expected, {kW, kH},
                    form->TileOrder);
    Start(code, 10);
    form->StepCounter = 6;
    EffectTicks(1);
    EXPECT_EQ(FirstDifference(CardPicture(), *expected, kW, kH), "");
  }
  for (int code = 101; code <= 108; ++code) {
    SCOPED_TRACE(code);
    const bool onWindow = code <= 106;
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 30));
    form->Repaint();
    auto expected = PatternBitmap(kW, kH, 30);
    TBitmap work;
    DrawTextStep(static_cast<TTextEffect>(code), {10, 6}, *form->Sprite, {form->SpriteX, form->SpriteY}, work,
                 expected->Canvas(), form->TileOrder);
    Start(code, 10);
    form->StepCounter = 6;
    EffectTicks(1);
    EXPECT_EQ(FirstDifference(onWindow ? Window() : CardPicture(), *expected, kW, kH), "");
    if (onWindow) {
      auto untouched = PatternBitmap(kW, kH, 30);
      EXPECT_EQ(FirstDifference(CardPicture(), *untouched, kW, kH), "");
    } else {
      // Read through its canvas, the window shows the card picture as it now stands.
      EXPECT_EQ(FirstDifference(Window(), *expected, kW, kH), "");
    }
  }
}

// At the end of a text-picture effect the sequencer's copy makes what was drawn on the
// window part of the card picture.
TEST_F(FormTransitionsTest, TextPictureBecomesPartOfTheCardPicture) {
  for (int code = 101; code <= 107; ++code) {
    SCOPED_TRACE(code);
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 30));
    form->Repaint();
    Start(code, 7);
    EffectTicks(7);
    ASSERT_FALSE(form->Timer2.Enabled());
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int sx = x - form->SpriteX, sy = y - form->SpriteY;
        const bool onSprite = sx >= 0 && sy >= 0 && sx < 15 && sy < 9;
        ASSERT_EQ(CardPicture().GetPixel(x, y), onSprite ? form->Sprite->GetPixel(sx, sy) : RGB(x, y, 30))
            << x << "," << y;
      }
  }
}

// A window that has not painted since its picture changed (minimised, on another desktop)
// still draws its text over that picture, and the copy at the end keeps the picture.
TEST_F(FormTransitionsTest, PictureThatTheWindowNeverPaintedStaysUnderTheText) {
  for (int code = 101; code <= 106; ++code) {
    SCOPED_TRACE(code);
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 30));
    form->Repaint();
    form->Image1.SetPicture(*PatternBitmap(kW, kH, 77));  // no paint follows
    Start(code, 5);
    EffectTicks(5);
    EXPECT_EQ(CardPicture().GetPixel(2, 2), RGB(2, 2, 77));
    EXPECT_EQ(CardPicture().GetPixel(kW - 1, kH - 1), RGB(kW - 1, kH - 1, 77));
    EXPECT_EQ(CardPicture().GetPixel(form->SpriteX, form->SpriteY), form->Sprite->GetPixel(0, 0));
  }
}

// A repaint during the mosaic wipes the tiles drawn on the window before it; the later
// steps draw only their own tiles, so those tiles never reach the card picture.
TEST_F(FormTransitionsTest, RepaintDuringTheTextMosaicLosesTheTilesDrawnBefore) {
  form->SpriteX = 0;
  form->SpriteY = 0;
  form->Sprite = PatternBitmap(kW, kH, 120);
  Start(106, 20);
  EffectTicks(1);  // entries 95 to 99; 99 is column 7, row 7: (28..32, 21..24)
  EXPECT_EQ(Window().GetPixel(29, 22), form->Sprite->GetPixel(29, 22));
  form->Repaint();
  EXPECT_EQ(Window().GetPixel(29, 22), RGB(29, 22, 30));
  EffectTicks(19);
  EXPECT_EQ(CardPicture().GetPixel(29, 22), RGB(29, 22, 30));
  // Entry 0, column 5, row 7, is drawn at the last step.
  EXPECT_EQ(CardPicture().GetPixel(21, 22), form->Sprite->GetPixel(21, 22));
}

// Only the fade shows its step on the window within the tick.
TEST_F(FormTransitionsTest, FadeRepaintsTheCardAtOnce) {
  Start(13, 4);
  EffectTicks(1);
  EXPECT_EQ(FirstDifference(Window(), CardPicture(), kW, kH), "");
  EXPECT_EQ(Window().GetPixel(0, 0), RGB(191, 191, 241));  // (0, 0, 200) a quarter of the way from white
}

// The test build of the player writes the finished card's picture: once the script has
// ended and its last effect has drawn its last step, and only then.
TEST(FinishedPicture, IsWrittenWhenTheLastEffectEnds) {
  TApplication app;
  TPrivateFolder work{"finished-picture-test-"};
  const std::string card = work.Path() + "card";
  WriteWholeFile(card, CardBytes("player code\r\n", {{"script.txt", "3\r\n2\r\ns00: :100,0,0\r\n"}}));
  TForm1 form(card);
  form.FormCreate(&form);
  const std::string path = work.Path() + "final.ppm";
  WatchFinishedPicture(form, path);
  form.Timer1.OnTimer(&form.Timer1);
  EXPECT_FALSE(FileExists(path));  // the effect is still to run
  form.Timer2.OnTimer(&form.Timer2);
  EXPECT_FALSE(FileExists(path));
  form.Image1.Canvas().SetPixel(1, 0, RGB(10, 20, 30));
  form.Timer2.OnTimer(&form.Timer2);
  form.Image1.Canvas().SetPixel(2, 0, RGB(10, 20, 30));
  form.Timer1.OnTimer(&form.Timer1);  // the tick after the effect: written once only
  // A white 3 x 2 card with one pixel set.
  std::string expected = "P6\n3 2\n255\n";
  for (int i = 0; i < 6; ++i) expected += i == 1 ? std::string("\x0a\x14\x1e") : std::string(3, '\xff');
  EXPECT_EQ(ReadWholeFile(path), expected);
}
