// GIF writing beside giflib on the same 1920 x 1080 pictures, and BitmapToPixels beside
// the plain FindColor scan through the canvas.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// Smooth bands with some noise, as a photograph reduced to a palette looks.
std::unique_ptr<TByteArray2D> Picture(int colours) {
  auto m = std::make_unique<TByteArray2D>(width, height);
  // Seeding with the colour count gives our encoder and giflib the same picture for the same
  // count.
  std::mt19937 rng(static_cast<std::uint32_t>(colours));
  std::uint8_t* p = m->Bytes().Memory();
  // About one pixel in eight is random and the others follow diagonal bands. With 16 colours, x =
  // 100 and y = 70 give (20 + 10) % 16 = 14. The pointer simply runs on, since rows lie one after
  // another without padding.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      *p++ = static_cast<std::uint8_t>(rng() % 8 == 0 ? rng() % colours : ((x / 5 + y / 7) % colours));
  return m;
}

TColorTable Table(int colours) {
  TColorTable t;
  // All 256 entries are filled whatever the count, and Count alone tells how many are in use. The
  // first component is i itself, so no two entries are equal; the third wraps, for example 37 * 7
  // = 259 becomes 3.
  for (int i = 0; i < 256; ++i)
    t.Entries[i] = MakeColorEntry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 7));
  t.Count = colours;
  return t;
}

std::string OutputPath() {
  // mkstemp replaces the X characters in place and creates the file. The static makes this happen
  // once, so later calls return the same path.
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-gif-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    // Only the name is needed, since the encoders open the file themselves.
    if (fd >= 0) ::close(fd);
    return pattern;
  }();
  return path;
}

void EncodeOurs(benchmark::State& state, int colours) {
  const auto pixels = Picture(colours);
  const TColorTable table = Table(colours);
  for (auto _ : state) {
    // Built anew each round, so that every file holds a single image and the cost of AddSubImage
    // is included.
    TGifFile gif;
    gif.AddSubImage(table, *pixels);
    gif.SaveToFile(OutputPath());
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

void EncodeReference(benchmark::State& state, int colours) {
  const auto pixels = Picture(colours);
  const TColorTable table = Table(colours);
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(OutputPath().c_str(), false, &error);
    // The cast relies on a table entry having the layout of GifColorType, three bytes in the order
    // red, green, blue. The count must be a power of two, which 16 and 256 are.
    ColorMapObject* map = GifMakeMapObject(colours, reinterpret_cast<const GifColorType*>(table.Entries.data()));
    // giflib takes the code size from the map, so the 16-colour picture is written with 4 bits a
    // pixel although 8 is given here as the colour resolution.
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    for (int y = 0; y < height; ++y)
      EGifPutLine(gif, pixels->Bytes().Memory() + static_cast<std::size_t>(y) * width, width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

std::unique_ptr<TBitmap> EightBitBitmap() {
  auto b = std::make_unique<TBitmap>(width, height, TPixelFormat::pf8bit);
  TBitmap::Palette palette{};
  // Red differs in every entry, so the palette has 256 distinct colours and FindColor has a long
  // table to search.
  for (int i = 0; i < 256; ++i) palette[i] = RGB(static_cast<std::uint8_t>(i), 3, static_cast<std::uint8_t>(255 - i));
  b->SetPalette(palette);
  const auto pixels = Picture(256);
  // Copied row by row because the bitmap hands out its rows separately through Row8.
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels->Bytes().Memory() + static_cast<std::size_t>(y) * width, width, b->Row8(y));
  return b;
}

void BitmapToPixels_ours(benchmark::State& state) {
  const auto bitmap = EightBitBitmap();
  for (auto _ : state) {
    // Fresh outputs each round, so no colours carry over from the round before.
    TColorTable table;
    std::unique_ptr<TByteArray2D> pixels;
    BitmapToPixels(*bitmap, table, pixels);
    benchmark::DoNotOptimize(pixels);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

// Each pixel through the canvas and a linear FindColor, as the steps are written out.
void BitmapToPixels_reference(benchmark::State& state) {
  const auto bitmap = EightBitBitmap();
  for (auto _ : state) {
    TColorTable table;
    // The table starts empty, so the first pixel's colour takes index 0.
    table.Count = 0;
    auto pixels = std::make_unique<TByteArray2D>(width, height);
    // SetCell counts from 1 and the canvas from 0, hence the x - 1 and y - 1 below.
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) {
        const TColor c = bitmap->Canvas().Pixel(x - 1, y - 1);
        std::int32_t i = FindColor(table, c);
        // A negative result means the colour is new. It is appended, so indices follow the order
        // of first appearance. An 8-bit bitmap has at most 256 colours, so the index fits both the
        // table and a byte.
        if (i < 0) {
          i = table.Count++;
          table.Entries[static_cast<std::size_t>(i)] = ColorToEntry(c);
        }
        pixels->SetCell(x, y, static_cast<std::uint8_t>(i));
      }
    benchmark::DoNotOptimize(pixels);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}

}  // namespace

int main(int argc, char** argv) {
  for (const int colours : {16, 256}) {
    const std::string name = "Encode" + std::to_string(colours) + "Colours";
    // The trailing argument is handed on to the benchmark function as its colour count.
    benchmark::RegisterBenchmark((name + "_ours").c_str(), EncodeOurs, colours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "_reference").c_str(), EncodeReference, colours)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BitmapToPixels_ours", BitmapToPixels_ours)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BitmapToPixels_reference", BitmapToPixels_reference)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The path stays the same for the whole run, so this deletes the one file that the encoders kept
  // overwriting.
  std::filesystem::remove(OutputPath());
  return 0;
}
