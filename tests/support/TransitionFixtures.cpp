/*
 * Makes patterned and filled bitmaps, compares two bitmaps pixel by pixel, and supplies one tile
 * order shared by all callers in the process.
 */
#include "support/TransitionFixtures.h"

#include <sstream>

std::unique_ptr<TBitmap> PatternBitmap(int width, int height, std::uint8_t blue, TPixelFormat format) {
  auto b = std::make_unique<TBitmap>(width, height);
  // The casts keep the low 8 bits of x and y, so colours repeat beyond 256 pixels: (256, 0) looks
  // like (0, 0).
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b->PutPixel(x, y, RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), blue));
  b->SetPixelFormat(format);
  return b;
}

std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color, TPixelFormat format) {
  auto b = std::make_unique<TBitmap>(width, height, format);
  b->Canvas().Brush.Color = color;
  b->Canvas().FillRect(Rect(0, 0, width, height));
  return b;
}

std::string FirstDifference(const TBitmap& a, const TBitmap& b, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
        std::ostringstream s;
        // The coordinates go out before std::hex, so they stay decimal and only the colours are
        // hexadecimal.
        s << "(" << x << ", " << y << "): " << std::hex << a.GetPixel(x, y) << " vs " << b.GetPixel(x, y);
        return s.str();
      }
  return {};
}

const TTileOrder& StandardTileOrder() {
  // The static is initialised on the first call, and later calls return the same order.
  static const TTileOrder order = [] {
    TRandom random;
    return ShuffledTileOrder(random);
  }();
  return order;
}
