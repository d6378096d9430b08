// Extraction of a card with a 50 MB payload, beside a plain sequential read of the same
// card file.
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Classes.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "player/PayloadExtractor.h"
#include "support/CardFixtures.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// The built player with a 50 MB payload: two pictures, a tune and the script.
struct TBigCard {
  TPrivateFolder folder{"bench-extract-"};
  std::string path = folder.Path() + "card";
  TBigCard() {
    MakeCard(path,
             {{"fond2.gif", Noise(30 * kMegabyte, 1)}, {"fond3.gif", Noise(15 * kMegabyte, 2)},
              {"Midi4.mid", Noise(5 * kMegabyte, 3)}},
             "640\r\n480\r\ns0: :0,640,480\r\n");
  }
  std::int64_t Size() const { return static_cast<std::int64_t>(TByteFileReader(path).Size()); }
};

TBigCard& Card() {
  static TBigCard card;
  return card;
}

void BM_Extract_ours(benchmark::State& state) {
  TBigCard& card = Card();
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<TPrivateFolder>("bench-extract-target-");
    TStringList extracted;
    state.ResumeTiming();
    ExtractPayload(card.path, target->Path(), extracted);
    benchmark::DoNotOptimize(extracted.Count());
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * card.Size());
}

void BM_Extract_reference(benchmark::State& state) {
  TBigCard& card = Card();
  std::vector<char> block(64 * 1024);
  for (auto _ : state) {
    std::FILE* file = std::fopen(card.path.c_str(), "rb");
    std::size_t total = 0;
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) total += got;
    std::fclose(file);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * card.Size());
}

}  // namespace

BENCHMARK(BM_Extract_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract_reference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
