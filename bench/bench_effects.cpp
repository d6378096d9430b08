// The transitions on a 1920 x 1080 card, to set beside the 50 ms effect tick.
//
// One step of every transition (the middle one), and every code's whole effect as the
// player runs it: the counter from N down to 1, one work bitmap kept across the steps.
// Each whole effect (_playback_ours) stands beside a copy of one frame per step for the
// same number of steps (_playback_reference). The fade is also timed against its
// specified drawing, one pixel at a time through the two canvases (the _reference).
#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "player/PictureTransitions.h"
#include "player/TextTransitions.h"
#include "support/TransitionFixtures.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr TStep kMiddleStep{20, 10};
constexpr int kPlaybackSteps = 20;  // a one-second effect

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

void PicturePlayback(benchmark::State& state, TPictureEffect effect) {
  auto picture = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  for (auto _ : state) {
    for (int c = kPlaybackSteps; c >= 1; --c)
      DrawPictureStep(effect, {kPlaybackSteps, c}, *picture, *card, {kWidth, kHeight}, Order());
    benchmark::DoNotOptimize(card->Row24(0));
  }
}

// As in the player, the work bitmap lives across the steps of the effect.
void TextPlayback(benchmark::State& state, TTextEffect effect) {
  auto sprite = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  for (auto _ : state) {
    TBitmap work;
    for (int c = kPlaybackSteps; c >= 1; --c)
      DrawTextStep(effect, {kPlaybackSteps, c}, *sprite, {0, 0}, work, card->Canvas(), Order());
    benchmark::DoNotOptimize(card->Row24(0));
  }
}

// What a step costs at the least: one frame of the card picture copied whole.
void FrameCopyPlayback(benchmark::State& state) {
  auto picture = PatternBitmap(kWidth, kHeight, 200);
  auto card = PatternBitmap(kWidth, kHeight, 30);
  const std::size_t frameBytes = sizeof(std::uint32_t) * kWidth * kHeight;
  for (auto _ : state) {
    for (int c = kPlaybackSteps; c >= 1; --c) {
      std::memcpy(card->Row24(0), picture->Row24(0), frameBytes);
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(card->Row24(0));
  }
}

void RegisterPlaybacks() {
  const auto pair = [](int code, auto run) {
    const std::string name = "BM_Effect" + std::to_string(code) + "_playback";
    benchmark::RegisterBenchmark((name + "_ours").c_str(), run)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "_reference").c_str(), FrameCopyPlayback)->Unit(benchmark::kMillisecond);
  };
  for (int code = 1; code <= 13; ++code)
    pair(code, [code](benchmark::State& state) { PicturePlayback(state, static_cast<TPictureEffect>(code)); });
  for (int code = 101; code <= 108; ++code)
    pair(code, [code](benchmark::State& state) { TextPlayback(state, static_cast<TTextEffect>(code)); });
}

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

int main(int argc, char** argv) {
  RegisterPlaybacks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
