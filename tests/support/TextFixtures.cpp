/*
 * Turns GIFs and canvases into plain colour lists that tests can compare, and writes the GIF
 * backgrounds they start from. The GIF overload decodes to a bitmap and passes its whole canvas to
 * the rectangle overload.
 */
#include "support/TextFixtures.h"

#include <fstream>
#include <memory>

#include "gif/GifUnit.h"
#include "support/GifFiles.h"

void PrintTo(const TPixels& pixels, std::ostream* out) {
  *out << pixels.Width << " x " << pixels.Height << " pixels";
}

TPixels PixelsOf(const TGifFile& gif) {
  const std::unique_ptr<TBitmap> bitmap = gif.AsBitmap();
  return PixelsOf(bitmap->Canvas(), Rect(0, 0, bitmap->Width(), bitmap->Height()));
}

TPixels PixelsOf(const TCanvas& canvas, const TRect& rect) {
  TPixels pixels{rect.Width(), rect.Height(), {}};
  // Right and Bottom are exclusive, and the row-by-row order is the one At relies on.
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x) pixels.Colours.push_back(canvas.Pixel(x, y));
  return pixels;
}

std::string WriteBackground(const TPrivateFolder& folder, const std::string& name, int width, int height,
                            const std::vector<TColor>& colours, const std::function<int(int x, int y)>& index) {
  const std::string path = folder.Path() + name;
  // The temporary stream closes at the end of this statement, so the file is closed before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << GifBytes(width, height, colours, index);
  return path;
}

std::vector<TColor> SixteenColours() {
  std::vector<TColor> colours;
  // Red climbs as green falls, from (40, 200, 90) to (235, 65, 90), so no two entries are equal.
  for (int i = 0; i < 16; ++i)
    colours.push_back(RGB(static_cast<std::uint8_t>(40 + 13 * i), static_cast<std::uint8_t>(200 - 9 * i),
                          static_cast<std::uint8_t>(90 + 7 * (i % 5))));
  return colours;
}
