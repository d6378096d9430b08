// Every effect of the card window, run through its effect tick, against the reference
// drawing of each step: the whole card picture, and the window for the text pictures,
// after every step; the window's bounds for the opening effects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "player/WindowOpening.h"
#include "support/CardFixtures.h"
#include "support/EffectReference.h"

namespace ref = effect_reference;

namespace {

// A colour of its own for nearly every pixel, so that a pixel taken from the wrong place
// shows.
std::unique_ptr<TBitmap> Noise(int width, int height, std::uint32_t seed) {
  auto b = std::make_unique<TBitmap>(width, height, TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t v = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                        (seed * 83492791u);
      v ^= v >> 13;
      v *= 0x5bd1e995u;
      v ^= v >> 15;
      b->PutPixel(x, y, static_cast<TColor>(v & 0xFFFFFF));
    }
  return b;
}

// One card window, its timers left to the test, on a card of the given size.
class TCardWindow {
public:
  TCardWindow(int width, int height) {
    const std::string card = work_.Path() + "card";
    const std::string script = std::to_string(width) + "\r\n" + std::to_string(height) + "\r\n";
    WriteWholeFile(card, CardBytes("player code\r\n", {{"script.txt", script}}));
    form = std::make_unique<TForm1>(card);
    form->FormCreate(form.get());
    form->Timer1.SetEnabled(false);
    form->Show();
    form->SetClientWidth(width);
    form->SetClientHeight(height);
  }
  void Start(int code, int steps) {
    form->EffectCode = code;
    form->StepCount = form->StepCounter = steps;
    form->Timer2.SetEnabled(true);
  }
  void Tick() { form->Timer2Timer(&form->Timer2); }
  TBitmap& CardPicture() { return form->Image1.Picture(); }
  TBitmap& Window() { return form->Canvas().Bitmap(); }

  std::unique_ptr<TForm1> form;

private:
  TPrivateFolder work_{"effect-reference-test-"};
};

// A card, the incoming picture or text picture, where the text picture stands, and the
// step counts to play.
struct TEffectCase {
  int CardWidth, CardHeight;
  int PictureWidth, PictureHeight;
  int X, Y;
  std::vector<int> Steps;
};

const std::vector<int> kAllSteps = {1, 2, 3, 7, 20, 201};

const TEffectCase kEffectCases[] = {
    {1, 1, 1, 1, 0, 0, kAllSteps},
    {2, 3, 3, 2, 0, 1, kAllSteps},
    {7, 5, 7, 5, 0, 0, kAllSteps},
    {7, 5, 5, 7, -2, 1, {3, 7, 20}},
    {13, 11, 13, 11, 0, 0, kAllSteps},
    {13, 11, 9, 7, 6, -3, kAllSteps},
    {13, 11, 20, 15, -4, -2, {2, 7, 201}},
    // Halves of 0.05 and 0.1 steps, and the offsets just above and below a half.
    {95, 95, 95, 95, 0, 0, {10, 40}},
    {200, 40, 200, 40, 0, 0, {40, 100}},
    {97, 63, 61, 33, 50, 40, {7, 20}},
    // Blinds whose strips round otherwise, and leave another gap, when the share is taken
    // after 0.05 instead of before (width 52 at N = 10, 56 at N = 20); a mosaic whose
    // bounds round otherwise as [100 (c - 1)] / N at N = 200.
    {52, 26, 56, 42, 8, -5, {10, 20, 200}},
    {641, 479, 641, 479, 0, 0, {1, 2, 3}},
    {641, 479, 643, 481, 0, 0, {7}},
    {641, 479, 320, 201, 333, 290, {3}},
};

std::string Describe(const TEffectCase& e, int code, int n, int c) {
  return "code " + std::to_string(code) + ", card " + std::to_string(e.CardWidth) + " x " +
         std::to_string(e.CardHeight) + ", picture " + std::to_string(e.PictureWidth) + " x " +
         std::to_string(e.PictureHeight) + " at " + std::to_string(e.X) + ", " + std::to_string(e.Y) + ", N = " +
         std::to_string(n) + ", c = " + std::to_string(c);
}

std::vector<int> AllCodes() {
  std::vector<int> codes;
  for (int code = 1; code <= 13; ++code) codes.push_back(code);
  for (int code = 101; code <= 108; ++code) codes.push_back(code);
  return codes;
}

// Plays one effect from c = N down to 1 and compares after every step; stops at the first
// step that differs.
void PlayAndCompare(TCardWindow& card, const TEffectCase& e, int code, int n, std::uint32_t seed) {
  TForm1& form = *card.form;
  const auto before = Noise(e.CardWidth, e.CardHeight, seed);
  form.Image1.SetPicture(*before);
  form.Repaint();
  auto incoming = Noise(e.PictureWidth, e.PictureHeight, seed + 1);
  const ref::TPicture picture = ref::FromBitmap(*incoming);
  if (code < 100) {
    form.NewPicture = std::move(incoming);
  } else {
    form.Sprite = std::move(incoming);
    form.SpriteX = e.X;
    form.SpriteY = e.Y;
  }
  ref::TPicture expectedCard = ref::FromBitmap(*before);
  ref::TPicture expectedWindow = expectedCard;
  const bool onWindow = code > 100 && code <= 106;
  card.Start(code, n);
  for (int c = n; c >= 1; --c) {
    card.Tick();
    if (code < 100)
      ref::PictureStep(code, n, c, picture, expectedCard);
    else
      ref::TextStep(code, n, c, picture, e.X, e.Y, onWindow ? expectedWindow : expectedCard);
    if (c == 1 && code > 100) {
      // The end of a text-picture effect copies the window into the card picture; the
      // window shows the card picture of 107 and 108 by then.
      if (onWindow)
        expectedCard = expectedWindow;
      else
        expectedWindow = expectedCard;
    }
    const std::string where = Describe(e, code, n, c);
    const std::string cardDifference = ref::Difference(expectedCard, card.CardPicture());
    ASSERT_EQ(cardDifference, "") << "card picture, " << where;
    if (code > 100) {
      ASSERT_EQ(ref::Difference(onWindow ? expectedWindow : expectedCard, card.Window()), "") << "window, " << where;
    }
  }
  ASSERT_FALSE(form.Timer2.Enabled()) << Describe(e, code, n, 1);
}

}  // namespace

TEST(EffectReference, EveryStepOfEveryEffectDrawsTheReferencePixels) {
  std::uint32_t seed = 1;
  for (const TEffectCase& e : kEffectCases) {
    TCardWindow card(e.CardWidth, e.CardHeight);
    for (int code : AllCodes())
      for (int n : e.Steps) {
        PlayAndCompare(card, e, code, n, seed += 2);
        if (HasFatalFailure()) return;
      }
  }
}

TEST(EffectReference, TileOrderIsTheReferenceShuffle) {
  TCardWindow card(1, 1);
  const auto order = ref::TileOrder();
  for (int k = 0; k < 100; ++k) {
    EXPECT_EQ(card.form->TileOrder[k].Col, order[k].Col) << k;
    EXPECT_EQ(card.form->TileOrder[k].Row, order[k].Row) << k;
  }
}

namespace {

struct TOpeningCase {
  int Width, Height;
  int CentreX, CentreY;
};

const TOpeningCase kOpeningCases[] = {
    {1, 1, 500, 400}, {2, 3, 500, 400}, {7, 5, 501, 399}, {13, 11, 500, 400},
    // p = 0.55 at step 10 of 20: 60.5 from the 6-byte p, just under it at full precision.
    {110, 110, 500, 400}, {641, 479, 640, 480}, {643, 481, 333, 777},
};

char BoundName(WindowOpening::TBound b) {
  switch (b) {
    case WindowOpening::TBound::Left: return 'L';
    case WindowOpening::TBound::Top: return 'T';
    case WindowOpening::TBound::Width: return 'W';
    case WindowOpening::TBound::Height: return 'H';
  }
  return '?';
}

}  // namespace

// The opening effects through the effect tick: the window's bounds after every step.
TEST(EffectReference, EveryStepOfTheOpeningEffectsSetsTheReferenceBounds) {
  TCardWindow card(1, 1);
  TForm1& form = *card.form;
  for (const TOpeningCase& o : kOpeningCases)
    for (int code : {201, 202, 203})
      for (int n : kAllSteps) {
        form.CentreX = o.CentreX;
        form.CentreY = o.CentreY;
        form.TargetWidth = o.Width;
        form.TargetHeight = o.Height;
        card.Start(code, n);
        for (int c = n; c >= 1; --c) {
          card.Tick();
          long long bounds[4] = {form.Left(), form.Top(), form.Width(), form.Height()};
          for (const ref::TBound& b : ref::OpeningStep(code, n, c, o.CentreX, o.CentreY, o.Width, o.Height)) {
            const long long got = bounds[std::string("LTWH").find(b.Name)];
            ASSERT_EQ(got, b.Value) << "code " << code << ", " << o.Width << " x " << o.Height << ", N = " << n
                                    << ", c = " << c << ", bound " << b.Name;
          }
        }
      }
}

// The bounds in the order in which the window receives them, over every card size up to
// 300 and the step counts above: the few steps where the 6-byte fraction of the zoom
// rounds otherwise than the extended one are among them.
TEST(EffectReference, OpeningStepsGiveTheReferenceBoundsInTheirOrder) {
  using namespace WindowOpening;
  const TEffect effects[] = {TEffect::Zoom, TEffect::SlideDown, TEffect::SlideRight};
  for (int size = 1; size <= 300; ++size)
    for (int e = 0; e < 3; ++e)
      for (int n : kAllSteps)
        for (int c = n; c >= 1; --c) {
          const TTarget target{500, 400, size, 301 - size};
          const TStep step = Step(effects[e], target, c, n);
          const auto expected = ref::OpeningStep(201 + e, n, c, 500, 400, size, 301 - size);
          for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(BoundName(step[i].Bound), expected[i].Name) << "code " << 201 + e << " bound " << i;
            ASSERT_EQ(step[i].Value, expected[i].Value)
                << "code " << 201 + e << ", " << size << " x " << 301 - size << ", N = " << n << ", c = " << c
                << ", bound " << expected[i].Name;
          }
        }
}
