// Decoding large GIFs with our reader against giflib's DGifSlurp on the same files.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include "gif/GifUnit.h"
#include "support/GifFixtures.h"

namespace {

// giflib writes all three files, so neither decoder is measured on output from our own writer.
struct TBenchFiles {
  TGifFolder Folder;
  std::string Photo;
  std::string Interlaced;
  std::string Flat16;

  TBenchFiles() {
    // The photograph and the interlaced file use the same size, depth and seed, so they differ
    // only in the order in which rows are stored.
    Photo = Folder.Write("photo.gif", Encode(8, TInterlace::No, PhotoLikePixels(width, height, 8, 42)));
    Interlaced = Folder.Write("interlaced.gif", Encode(8, TInterlace::Yes, PhotoLikePixels(width, height, 8, 42)));
    Flat16 = Folder.Write("flat16.gif", Encode(4, TInterlace::No, FlatPixels()));
  }

  static constexpr int width = 1920;
  static constexpr int height = 1080;
  enum class TInterlace { No, Yes };

  // The pixels must hold width * height indices, row by row, each below 2 to the power of bits.
  // They are taken by value and moved along, which spares a copy of some two million bytes.
  static std::string Encode(int bits, TInterlace interlace, std::vector<std::uint8_t> pixels) {
    TGiflibFile file;
    file.ScreenWidth = width;
    file.ScreenHeight = height;
    file.GlobalBitsPerPixel = bits;
    TGiflibImage image;
    image.Width = width;
    image.Height = height;
    image.BitsPerPixel = bits;
    image.Interlaced = interlace == TInterlace::Yes;
    image.Pixels = std::move(pixels);
    file.Images.push_back(std::move(image));
    return GiflibEncode(file);
  }

  // A drawing rather than a photograph: 16 colours in large flat tiles, a disc and a ring
  // over them, so that most codes stand for long runs of one colour.
  static std::vector<std::uint8_t> FlatPixels() {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int dx = x - width / 2;
        const int dy = y - height / 2;
        // Squared distance from the centre, at most 960 * 960 + 540 * 540 = 1,213,200, which fits
        // an int.
        const int r2 = dx * dx + dy * dy;
        // Tiles are 160 by 120 pixels. At x = 500, y = 250 the column is 3 and the row 2, giving
        // colour 3 + 3 * 2 = 9.
        int colour = (x / 160 + 3 * (y / 120)) % 16;
        // Inside the disc the tiles stay visible in shifted colours: the centre tile has colour (6
        // + 12) % 16 = 2 and becomes 7. The remainder keeps the index within the 4 bits of the
        // file.
        if (r2 < 300 * 300) colour = (colour + 5) % 16;
        // The ring lies wholly outside the disc and replaces the tile colour instead of shifting
        // it.
        if (r2 > 420 * 420 && r2 < 440 * 440) colour = 15;
        pixels[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
      }
    }
    return pixels;
  }
};

const TBenchFiles& Files() {
  // The benchmarks call this while passing the path, before their timed loops begin, so writing
  // the files is not measured.
  static const TBenchFiles files;
  return files;
}

void DecodeOurs(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    // A new object each round makes every round pay for opening, reading and decoding, as the
    // giflib loop does.
    TGifFile gif;
    gif.LoadFromFile(path);
    benchmark::DoNotOptimize(gif.Images[0].Pixels->Bytes().Memory());
  }
}

void DecodeReference(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // The test for null comes first, because DGifSlurp needs an open file.
    if (!gif || DGifSlurp(gif) != GIF_OK) state.SkipWithError("giflib could not decode the file");
    if (gif) {
      // This has to precede the close, which frees the decoded images.
      benchmark::DoNotOptimize(gif->SavedImages);
      DGifCloseFile(gif, &error);
    }
  }
}

void BM_DecodePhoto_ours(benchmark::State& state) { DecodeOurs(state, Files().Photo); }
void BM_DecodePhoto_reference(benchmark::State& state) { DecodeReference(state, Files().Photo); }
void BM_DecodeInterlaced_ours(benchmark::State& state) { DecodeOurs(state, Files().Interlaced); }
void BM_DecodeInterlaced_reference(benchmark::State& state) { DecodeReference(state, Files().Interlaced); }
void BM_DecodeFlat16_ours(benchmark::State& state) { DecodeOurs(state, Files().Flat16); }
void BM_DecodeFlat16_reference(benchmark::State& state) { DecodeReference(state, Files().Flat16); }

}  // namespace

// Registration only records the function. The files are made when the first selected benchmark
// runs.
BENCHMARK(BM_DecodePhoto_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePhoto_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInterlaced_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInterlaced_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFlat16_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFlat16_reference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
