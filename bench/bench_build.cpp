// Build Card of ten 1920 x 1080 24-bit backgrounds (each reduced to 256 colours, turned
// into palette indices, written as GIF and joined behind the real player template),
// beside giflib encoding the same ten pictures after the same colour reduction.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <QApplication>

#include "authoring/BuildCard.h"
#include "authoring/menu.h"
#include "authoring/progr.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Picture.h"
#include "support/AuthoringSession.h"
#include "support/BuildFixtures.h"
#include "support/GifFiles.h"

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int pictures = 10;

// Smooth gradients with a little noise: a photograph's many colours.
TColor PhotoColour(int x, int y, int seed) {
  // The products wrap in unsigned arithmetic, so the hash is well defined and a given pixel and
  // seed give the same noise in every run.
  const std::uint32_t h = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                          (static_cast<std::uint32_t>(seed) * 83492791u);
  // The remainder is 0 to 16, so the noise lies between -8 and 8.
  const int noise = static_cast<int>(h % 17) - 8;
  // Without the clamp, noise of -8 on a channel value of 0 would wrap to 248 and put bright specks
  // in the dark edge.
  auto channel = [&](int value) { return static_cast<std::uint8_t>(std::clamp(value + noise, 0, 255)); };
  // Red grows with x and green with y, while blue follows the diagonal and wraps: in the last
  // picture the far corner gives (1919 + 1079 + 360) / 12 = 279, which becomes 23.
  return RGB(channel(x * 255 / width), channel(y * 255 / height), channel((x + y + seed * 40) / 12 % 256));
}

class TBackgrounds {
public:
  TBackgrounds() {
    for (int i = 0; i < pictures; ++i) {
      paths_.push_back(folder_.Path() + "photo" + std::to_string(i) + ".bmp");
      WriteWholeFile(paths_.back(), BmpBytes(width, height, [i](int x, int y) { return PhotoColour(x, y, i); }));
    }
  }
  const std::vector<std::string>& Paths() const { return paths_; }
  std::string Output(const std::string& name) const { return folder_.Path() + name; }

private:
  // The built card and the giflib output go into this same folder, beside the photographs.
  TPrivateFolder folder_{"bench-build-"};
  std::vector<std::string> paths_;
};

const TBackgrounds& Backgrounds() {
  // Made on the first call and kept until the program ends, so both benchmarks read the same
  // files.
  static const TBackgrounds backgrounds;
  return backgrounds;
}

void BuildCard_ours(benchmark::State& state) {
  // The session must come first, because the lines below use Form1 and Form9.
  TAuthoringSession session;
  authoring::Form1->AppPath = std::string(VELMORA_BIN_DIR) + "/";
  for (const std::string& path : Backgrounds().Paths())
    AppendRow(authoring::Form1->EventList, {authoring::Kind::Background, path, "Blinds", "1"});
  authoring::TProgressWindow progress(*authoring::Form9);
  const std::string card = Backgrounds().Output("card.exe");
  for (auto _ : state) {
    // Boxes left from the round before would make the comparison below fail, and every round
    // queues its own answer for the output file name.
    session.Boxes.clear();
    session.FileAnswers.push_back(card);
    authoring::BuildCard(*authoring::Form1, progress);
    // The list must match exactly, so an extra message box counts as a failure too. The break is
    // needed because SkipWithError does not leave a range-based loop by itself.
    if (session.BoxTexts() != std::vector<std::string>{"The card has been successfully created"}) {
      state.SkipWithError("the build failed");
      break;
    }
  }
  // Items are source pixels, 20,736,000 a round, counted alike in both benchmarks so that their
  // rates compare directly.
  state.SetItemsProcessed(state.iterations() * pictures * width * height);
}

// The same loading and colour reduction, then giflib's encoder on the palette indices.
void EncodeWithGiflib(const TBitmap& picture, const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  // giflib accepts only a power of two as the number of colours.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) {
    const TColor c = picture.GetPalette()[static_cast<std::size_t>(i)];
    map->Colors[i] = GifColorType{GetRValue(c), GetGValue(c), GetBValue(c)};
  }
  // The descriptors must precede the pixel rows. The palette goes in as the global map, so the
  // image passes no map of its own.
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  // The cast is there because giflib takes the row through a non-const pointer.
  for (int y = 0; y < height; ++y) EGifPutLine(gif, const_cast<GifPixelType*>(picture.Row8(y)), width);
  EGifCloseFile(gif, &error);
  // giflib keeps its own copy of the map, so this one is still ours to free.
  GifFreeMapObject(map);
}

void BuildCard_reference(benchmark::State& state) {
  for (auto _ : state) {
    int n = 0;
    for (const std::string& path : Backgrounds().Paths()) {
      const std::unique_ptr<TBitmap> picture = LoadPictureFile(path);
      // EncodeWithGiflib reads palette indices through Row8, so the picture has to be 8-bit before
      // the call.
      picture->SetPixelFormat(TPixelFormat::pf8bit);
      // The counter restarts each round, so the same ten files are overwritten.
      EncodeWithGiflib(*picture, Backgrounds().Output("giflib" + std::to_string(n++) + ".gif"));
    }
  }
  state.SetItemsProcessed(state.iterations() * pictures * width * height);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt reads the platform variable here, so it is set beforehand, and an existing value is kept.
  QApplication app(argc, argv);
  benchmark::RegisterBenchmark("BuildCard_ours", BuildCard_ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RegisterBenchmark("BuildCard_reference", BuildCard_reference)->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
