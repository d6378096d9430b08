/*
 * Writes a bitmap as a PPM file, and wraps the card form's two timer handlers so that this happens
 * once the card has finished. Each wrapped handler runs the original tick first and then checks
 * whether the script and the effect timer have both stopped.
 */
#include "support/FinishedPicture.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>

#include "player/Unit1.h"

void SavePpm(const TBitmap& picture, const std::string& path) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary);
    out << "P6\n" << picture.Width() << " " << picture.Height() << "\n255\n";
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const TColor c = picture.GetPixel(x, y);
        out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
      }
    if (!out) {
      out.close();
      std::remove(part.c_str());
      return;
    }
  }
  // Renamed only when complete, so a reader never sees half a picture.
  std::rename(part.c_str(), path.c_str());
}

void WatchFinishedPicture(TForm1& form, const std::string& path) {
  // Both wrappers share this flag, so whichever timer sees the end first does the saving. It is
  // set before the write, so a failed save isn't tried again.
  auto saved = std::make_shared<bool>(false);
  const auto watch = [&form, path, saved](std::function<void(TObject*)>& handler) {
    // tick copies the old handler before the assignment replaces it, so the wrapper calls the
    // original and not itself.
    handler = [&form, path, saved, tick = handler](TObject* sender) {
      tick(sender);
      if (*saved || form.ScriptAlive || form.Timer2.Enabled()) return;
      *saved = true;
      SavePpm(form.Image1.Picture(), path);
    };
  };
  watch(form.Timer1.OnTimer);
  watch(form.Timer2.OnTimer);
}
