/*
 * Dumps a bitmap as a binary PPM to the path held in an environment variable, going through a
 * neighbouring ".part" file that takes the final name at the end.
 */
#include "player/FinishedPicture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

void SaveFinishedPicture(const TBitmap& picture) {
  const char* path = std::getenv(FinishedPictureVariable);
  if (!path || !*path) return;
  const std::string part = std::string(path) + ".part";
  {
    // This inner block destroys the stream, which flushes and closes it, before the rename.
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
  std::rename(part.c_str(), path);
}
