// One step of every transition on a 1920 x 1080 card, to set beside the 50 ms effect tick.
// The fade is also timed against its specified drawing, one pixel at a time through the
// two canvases (the _reference).
#include <memory>

#include <benchmark/benchmark.h>

#include "player/PictureTransitions.h"
#include "player/TextTransitions.h"
#include "support/TransitionFixtures.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr TStep kMiddleStep{20, 10};

const TTileOrder& Order() {
  static const TTileOrder order = [] {
    TRandom random;
    return ShuffledTileOrder(random);
  }();
  return order;
}

void PictureStep(benchmark::State& state) {
  const auto effect = static_cast<TPictureEffect>(state.range(0));
  auto picture = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  for (auto _ : state) {
    DrawPictureStep(effect, kMiddleStep, *picture, *card, {kWidth, kHeight}, Order());
    benchmark::DoNotOptimize(card->Row24(0));
  }
}
BENCHMARK(PictureStep)->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

// The worst case: a text picture as large as the card.
void TextStep(benchmark::State& state) {
  const auto effect = static_cast<TTextEffect>(state.range(0));
  auto sprite = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  TBitmap work;
  for (auto _ : state) {
    DrawTextStep(effect, kMiddleStep, *sprite, {0, 0}, work, card->Canvas(), Order());
    benchmark::DoNotOptimize(card->Row24(0));
  }
}
BENCHMARK(TextStep)->DenseRange(101, 108)->Unit(benchmark::kMillisecond);

void BM_Fade_ours(benchmark::State& state) {
  auto picture = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  for (auto _ : state) {
    DrawFadeStep(kMiddleStep, *picture, *card, {kWidth, kHeight});
    benchmark::DoNotOptimize(card->Row24(0));
  }
}
BENCHMARK(BM_Fade_ours)->Unit(benchmark::kMillisecond);

void BM_Fade_reference(benchmark::State& state) {
  auto picture = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  card->Canvas().OnChange = [] {};  // as a picture control would listen
  const std::int64_t n = kMiddleStep.Count, c = kMiddleStep.Counter;
  auto fade = [&](std::uint8_t v) { return static_cast<std::uint8_t>((255 * (c - 1) + v * (n - c + 1)) / n); };
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const TColor p = picture->Canvas().Pixel(x, y);
        card->Canvas().SetPixel(x, y, RGB(fade(GetRValue(p)), fade(GetGValue(p)), fade(GetBValue(p))));
      }
    benchmark::DoNotOptimize(card->Row24(0));
  }
}
BENCHMARK(BM_Fade_reference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
