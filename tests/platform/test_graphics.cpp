#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Graphics.h"

namespace {

// Pixel (x, y) has red x and green y.
std::unique_ptr<TBitmap> Striped(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->PutPixel(x, y, RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
  return b;
}

}  // namespace

TEST(Canvas, CopyRectSameSizeClipsAtTargetEdges) {
  auto src = Striped(4, 4);
  TBitmap dst(4, 4);
  dst.Canvas().CopyRect(Rect(-1, 2, 3, 6), src->Canvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(dst.GetPixel(0, 2), RGB(1, 0, 7));
  EXPECT_EQ(dst.GetPixel(2, 3), RGB(3, 1, 7));
  EXPECT_EQ(dst.GetPixel(3, 2), clWhite);  // right of the copied area
  EXPECT_EQ(dst.GetPixel(0, 1), clWhite);  // above it
}

TEST(Canvas, CopyRectOutsideSourceGivesWhite) {
  auto src = Striped(2, 2);
  TBitmap dst(3, 3, TPixelFormat::pf24bit);
  dst.Canvas().Brush.Color = clBlack;
  dst.Canvas().FillRect(Rect(0, 0, 3, 3));
  dst.Canvas().CopyRect(Rect(0, 0, 3, 3), src->Canvas(), Rect(0, 0, 3, 3));
  EXPECT_EQ(dst.GetPixel(1, 1), RGB(1, 1, 7));
  EXPECT_EQ(dst.GetPixel(2, 0), clWhite);
  EXPECT_EQ(dst.GetPixel(0, 2), clWhite);
}

TEST(Canvas, ScaledCopySamplesTheSourcePixelUnderEachCentre) {
  auto src = Striped(4, 1);
  TBitmap dst(8, 1);
  dst.Canvas().CopyRect(Rect(0, 0, 8, 1), src->Canvas(), Rect(0, 0, 4, 1));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetRValue(dst.GetPixel(x, 0)), x / 2) << x;
  TBitmap small(2, 1);
  small.Canvas().CopyRect(Rect(0, 0, 2, 1), src->Canvas(), Rect(0, 0, 4, 1));
  EXPECT_EQ(GetRValue(small.GetPixel(0, 0)), 1);
  EXPECT_EQ(GetRValue(small.GetPixel(1, 0)), 3);
}

TEST(Bitmap, EightBitRoundTripKeepsColoursWhenTheyFit) {
  auto b = Striped(16, 16);  // 256 distinct colours
  b->SetPixelFormat(TPixelFormat::pf8bit);
  EXPECT_EQ(b->GetPixel(5, 9), RGB(5, 9, 7));
  b->SetPixelFormat(TPixelFormat::pf24bit);
  EXPECT_EQ(b->GetPixel(15, 15), RGB(15, 15, 7));
}

TEST(Bitmap, ResizeKeepsPixelsAndWhitensNewOnes) {
  auto b = Striped(2, 2);
  b->SetSize(3, 1);
  EXPECT_EQ(b->GetPixel(1, 0), RGB(1, 0, 7));
  EXPECT_EQ(b->GetPixel(2, 0), clWhite);
  EXPECT_EQ(b->GetPixel(0, 1), clWhite);  // outside
}

// One bitmap resized again and again, as a scratch bitmap is at every step: every pixel
// that stays inside keeps its colour, every new one is white, whichever way each side goes.
TEST(Bitmap, ResizingInTurnKeepsWhatStaysInsideAndWhitensTheRest) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{7, 5}, {9, 5}, {4, 5}, {4, 8}, {10, 3}, {2, 9}, {0, 4}, {6, 6}, {6, 0}, {5, 7}};
  for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
    SCOPED_TRACE(format == TPixelFormat::pf8bit ? "8 bits" : "24 bits");
    auto b = Striped(5, 4);
    b->SetPixelFormat(format);
    int keptW = 5, keptH = 4;  // the corner of the pattern that has survived every resize
    for (const Size& s : sizes) {
      b->SetSize(s.w, s.h);
      keptW = std::min(keptW, s.w);
      keptH = std::min(keptH, s.h);
      ASSERT_EQ(b->Width(), s.w);
      ASSERT_EQ(b->Height(), s.h);
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          const TColor expected = x < keptW && y < keptH ? RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7) : clWhite;
          ASSERT_EQ(b->GetPixel(x, y), expected) << s.w << " x " << s.h << " at " << x << "," << y;
        }
    }
  }
}
