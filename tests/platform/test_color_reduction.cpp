// Reduction of a picture with more than 256 colours to an 8-bit bitmap.
#include <cstdlib>
#include <memory>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/Graphics.h"
#include "platform/core/MedianCut.h"

namespace {

int ChannelError(TColor a, TColor b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

}  // namespace

TEST(ColorReduction, ManyCloseColoursStayClose) {
  // 1000 colours in a 10 x 10 x 10 cube: a fixed palette would be up to 25 levels off.
  TBitmap b(100, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) b.PutPixel(x, y, RGB(100 + x % 10, 50 + x / 10, 200 + y));
  b.SetPixelFormat(TPixelFormat::pf8bit);
  int worst = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) worst = std::max(worst, ChannelError(b.GetPixel(x, y), RGB(100 + x % 10, 50 + x / 10, 200 + y)));
  EXPECT_LE(worst, 2);
}

TEST(ColorReduction, DominantColoursOfAPhotoLikePictureSurviveExactly) {
  // Two flat areas and a noisy strip of about 2000 colours.
  TBitmap b(64, 64);
  std::mt19937 rng(11);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      TColor c = y < 30 ? RGB(10, 120, 240) : RGB(250, 250, 240);
      if (y >= 30 && y < 34) c = static_cast<TColor>(rng() & 0xFFFFFF);
      if (x >= 60) c = static_cast<TColor>(rng() & 0xFFFFFF);
      b.PutPixel(x, y, c);
    }
  b.SetPixelFormat(TPixelFormat::pf8bit);
  ASSERT_EQ(b.PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(b.GetPixel(0, 0), RGB(10, 120, 240));
  EXPECT_EQ(b.GetPixel(0, 63), RGB(250, 250, 240));
}

TEST(MedianCut, GivesDistinctEntriesAndKeepsEachColourInItsBox) {
  std::vector<TWeightedColor> colors;
  std::set<TColor> seen;
  std::mt19937 rng(3);
  while (colors.size() < 5000) {
    const auto c = static_cast<TColor>(rng() & 0xFFFFFF);
    if (seen.insert(c).second) colors.push_back({c, 1 + static_cast<std::uint32_t>(rng() % 50)});
  }
  TBitmap::Palette palette{};
  const std::vector<std::uint8_t> index = MedianCut(colors, palette);
  ASSERT_EQ(index.size(), colors.size());
  EXPECT_EQ(std::set<TColor>(palette.begin(), palette.end()).size(), 256u);
  // Uniform random colours in 256 boxes: no colour should be far from its entry.
  for (std::size_t i = 0; i < colors.size(); ++i) ASSERT_LE(ChannelError(colors[i].Color, palette[index[i]]), 64) << i;
}

TEST(MedianCut, FewColoursEachGetTheirOwnEntry) {
  const std::vector<TWeightedColor> colors = {{clRed, 5}, {clBlue, 1}, {clWhite, 100}};
  TBitmap::Palette palette{};
  const std::vector<std::uint8_t> index = MedianCut(colors, palette);
  for (std::size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(palette[index[i]], colors[i].Color);
  EXPECT_EQ(palette[3], clBlack);
}
