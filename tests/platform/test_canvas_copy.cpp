// Copies into 24-bit bitmaps go a row at a time, from a 24-bit or an 8-bit source; they
// must give the pixels of the one-pixel rule: the source pixel under the centre of each
// target pixel, white outside the source, clipped at the target.
#include <gtest/gtest.h>

#include "platform/core/Graphics.h"
#include "support/TransitionFixtures.h"

namespace {

int Under(int offset, int srcSize, int destSize) { return (2 * offset + 1) * srcSize / (2 * destSize); }

}  // namespace

TEST(CanvasCopy, RowCopiesMatchThePixelRule) {
  struct Case {
    TRect dest, src;
  };
  const Case cases[] = {
      {Rect(0, 0, 9, 7), Rect(0, 0, 9, 7)},       // whole
      {Rect(0, -3, 9, 4), Rect(0, 0, 9, 7)},      // off the top
      {Rect(4, 2, 13, 9), Rect(0, 0, 9, 7)},      // off the right and bottom
      {Rect(-5, 0, 4, 7), Rect(0, 0, 9, 7)},      // off the left
      {Rect(1, 1, 8, 6), Rect(3, 2, 10, 7)},      // the source's right part lies outside it
      {Rect(0, 0, 9, 7), Rect(-4, -2, 5, 5)},     // the source's top-left lies outside it
      {Rect(2, 2, 5, 5), Rect(20, 20, 23, 23)},   // nothing of the source
      {Rect(-30, 0, -20, 7), Rect(0, 0, 10, 7)},  // nothing on the target
      {Rect(0, 2, 11, 5), Rect(0, 0, 11, 7)},     // squeezed rows, as in unfolding
      {Rect(3, 2, 7, 5), Rect(0, 0, 9, 7)},       // shrunk, as in zooming
      {Rect(-2, -1, 14, 9), Rect(2, 1, 7, 5)},    // enlarged and clipped
      {Rect(0, 0, 11, 8), Rect(-3, 0, 14, 7)},    // scaled, partly outside the source
  };
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    for (const Case& k : cases) {
      auto source = PatternBitmap(9, 7, 200);
      source->SetPixelFormat(format);
      auto target = PatternBitmap(11, 8, 30);
      auto expected = PatternBitmap(11, 8, 30);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
          if (x >= k.dest.Left && x < k.dest.Right && y >= k.dest.Top && y < k.dest.Bottom)
            expected->PutPixel(x, y,
                               source->GetPixel(k.src.Left + Under(x - k.dest.Left, k.src.Width(), k.dest.Width()),
                                                k.src.Top + Under(y - k.dest.Top, k.src.Height(), k.dest.Height())));
      target->Canvas().CopyRect(k.dest, source->Canvas(), k.src);
      EXPECT_EQ(FirstDifference(*target, *expected, 11, 8), "")
          << "case " << (&k - cases) << (format == TPixelFormat::pf8bit ? ", 8-bit source" : "");
    }
  }
}
