// Decoding large GIFs with our reader against giflib's DGifSlurp on the same files.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include "gif/GifUnit.h"
#include "support/GifFixtures.h"

namespace {

struct TBenchFiles {
  TGifFolder Folder;
  std::string Photo;
  std::string Interlaced;

  TBenchFiles() {
    Photo = Folder.Write("photo.gif", Encode(false));
    Interlaced = Folder.Write("interlaced.gif", Encode(true));
  }

  static std::string Encode(bool interlaced) {
    TGiflibFile file;
    file.ScreenWidth = 1920;
    file.ScreenHeight = 1080;
    file.GlobalBitsPerPixel = 8;
    TGiflibImage image;
    image.Width = 1920;
    image.Height = 1080;
    image.BitsPerPixel = 8;
    image.Interlaced = interlaced;
    image.Pixels = PhotoLikePixels(1920, 1080, 8, 42);
    file.Images.push_back(std::move(image));
    return GiflibEncode(file);
  }
};

const TBenchFiles& Files() {
  static const TBenchFiles files;
  return files;
}

void DecodeOurs(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    TGifFile gif;
    gif.LoadFromFile(path);
    benchmark::DoNotOptimize(gif.Images[0].Pixels->Bytes().Memory());
  }
}

void DecodeReference(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib could not decode the file");
    if (gif) {
      benchmark::DoNotOptimize(gif->SavedImages);
      DGifCloseFile(gif, &error);
    }
  }
}

void BM_DecodePhoto_ours(benchmark::State& state) { DecodeOurs(state, Files().Photo); }
void BM_DecodePhoto_reference(benchmark::State& state) { DecodeReference(state, Files().Photo); }
void BM_DecodeInterlaced_ours(benchmark::State& state) { DecodeOurs(state, Files().Interlaced); }
void BM_DecodeInterlaced_reference(benchmark::State& state) { DecodeReference(state, Files().Interlaced); }

}  // namespace

BENCHMARK(BM_DecodePhoto_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInterlaced_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInterlaced_reference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
