// Arbitrary bytes as a card's script, played by a card window on the offscreen Qt
// platform: start-up reads the size lines, and every command line is split and run as
// the timers would run it, effects and pauses included, with small real pictures, a
// tune and a sound to name. Errors that a line raises stop the script, as in a card.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>

#include "gif/GifUnit.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/PayloadScanner.h"
#include "player/Unit1.h"

namespace {

struct TListed {
  std::string Name;
  std::string Bytes;
};

// A GIF of width x height in two colours, made by the library's own writer.
std::string GifFile(const TPrivateFolder& work, int width, int height) {
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.PutPixel(x, y, (x + y) % 2 ? clRed : clBlue);
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(bitmap, table, pixels);
  TGifFile gif;
  gif.AddSubImage(table, *pixels);
  const std::string path = work.Path() + "picture.gif";
  gif.SaveToFile(path);
  return ReadWholeFile(path);
}

std::string CrLf(const std::string& line) { return line + "\r\n"; }

std::string CardBytes(const std::vector<TListed>& files) {
  std::string bytes = "player code\r\n" + CrLf(StartMarker());
  for (const TListed& file : files) bytes += CrLf(file.Name) + CrLf(std::to_string(file.Bytes.size()));
  bytes += CrLf(EndMarker());
  for (const TListed& file : files) bytes += file.Bytes;
  return bytes;
}

struct TSetUp {
  TSetUp() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    qt = std::make_unique<QApplication>(argc, argv);
    app = std::make_unique<TApplication>();
    SetMessageBoxHandler([](const TMessageBox&) { return 0; });
    pictures = {{"fond2.gif", GifFile(work, 16, 12)}, {"Texte3.gif", GifFile(work, 5, 4)}};
  }
  int argc = 1;
  char name[6] = "fuzz";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<TApplication> app;
  TPrivateFolder work{"fuzz-card-script-"};
  std::vector<TListed> pictures;
};

// Runs the script as its timers would, each pause and each effect cut short: a few steps
// of an effect, then its last one.
void Play(TForm1& form) {
  for (int round = 0; round < 64 && (form.Timer1.Enabled() || form.Timer2.Enabled()); ++round) {
    if (form.Timer2.Enabled()) {
      for (int step = 0; step < 3 && form.Timer2.Enabled(); ++step) form.Timer2Timer(&form.Timer2);
      if (form.Timer2.Enabled()) {
        form.StepCounter = 1;
        form.Timer2Timer(&form.Timer2);
      }
    } else {
      form.Timer1Timer(&form.Timer1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TSetUp setUp;
  std::vector<TListed> files = setUp.pictures;
  files.push_back({"script.txt", std::string(reinterpret_cast<const char*>(data), size)});
  const std::string card = setUp.work.Path() + "card";
  WriteWholeFile(card, CardBytes(files));

  TForm1 form(card);
  try {
    form.FormCreate(&form);
    Play(form);
  } catch (const Exception&) {
    // The card shows the error and stops there.
  }
  TCloseAction action = TCloseAction::caHide;
  form.FormClose(&form, action);
  return 0;
}
