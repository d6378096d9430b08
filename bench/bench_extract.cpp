// Extraction of a card with a 50 MB payload, beside a plain sequential read of the same
// card file (_reference), and beside a copy of the same listed files, each read and
// written through a buffer as cp does, into a fresh folder (_copy_reference).
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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

// The built player with a 50 MB payload: two pictures, a tune and the script; the same
// listed files lie in a folder of their own as well, for the copy.
struct TBigCard {
  TPrivateFolder folder{"bench-extract-"};
  std::string path = folder.Path() + "card";
  TPrivateFolder sources{"bench-extract-sources-"};
  std::vector<std::string> names;
  TBigCard() {
    const std::string script = "640\r\n480\r\ns0: :0,640,480\r\n";
    const std::vector<TCardFile> files = {{"fond2.gif", Noise(30 * kMegabyte, 1)},
                                          {"fond3.gif", Noise(15 * kMegabyte, 2)},
                                          {"Midi4.mid", Noise(5 * kMegabyte, 3)}};
    MakeCard(path, files, script);
    for (const TCardFile& file : files) {
      WriteWholeFile(sources.Path() + file.Name, file.Bytes);
      names.push_back(file.Name);
    }
    WriteWholeFile(sources.Path() + "script.txt", script);
    names.push_back("script.txt");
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

// What cp does for each file: read() and write() through one 128 KiB buffer. False when
// a call fails.
bool CopyLikeCp(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = in >= 0 && out >= 0;
  ssize_t got = 0;
  while (ok && (got = ::read(in, buffer.data(), buffer.size())) > 0)
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      ok = put > 0;
      done += put;
    }
  ok = ok && got == 0;
  if (out >= 0) ::close(out);
  if (in >= 0) ::close(in);
  return ok;
}

void BM_Extract_copy_reference(benchmark::State& state) {
  TBigCard& card = Card();
  std::vector<char> buffer(128 * 1024);
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<TPrivateFolder>("bench-extract-target-");
    state.ResumeTiming();
    for (const std::string& name : card.names)
      if (!CopyLikeCp(card.sources.Path() + name, target->Path() + name, buffer)) {
        state.SkipWithError("the copy failed");
        return;
      }
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * card.Size());
}

}  // namespace

BENCHMARK(BM_Extract_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract_ours)->Name("BM_Extract_copy_ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extract_copy_reference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
