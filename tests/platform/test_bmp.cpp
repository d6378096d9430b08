// Reading Windows BMP images: every uncompressed layout is written here by a small test
// writer and checked pixel by pixel against Qt's own BMP reader; RLE data and bit
// fields are annotated fixtures (Qt is no judge of them: it misreads a literal that
// runs past the end of a row).
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QImage>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"
#include "support/BmpFixtures.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::unique_ptr<TBitmap> Load(const Bytes& file) {
  TMemoryStream stream;
  stream.Write(file.data(), file.size());
  stream.SetPosition(0);
  auto b = std::make_unique<TBitmap>();
  b->LoadFromStream(stream);
  return b;
}

void ExpectSameAsQt(const TBitmap& ours, const Bytes& file) {
  const QImage qt = QImage::fromData(file.data(), static_cast<int>(file.size()), "BMP");
  ASSERT_FALSE(qt.isNull());
  ASSERT_EQ(ours.Width(), qt.width());
  ASSERT_EQ(ours.Height(), qt.height());
  for (int y = 0; y < qt.height(); ++y)
    for (int x = 0; x < qt.width(); ++x) {
      const QRgb q = qt.pixel(x, y);
      ASSERT_EQ(ours.GetPixel(x, y), RGB(qRed(q), qGreen(q), qBlue(q))) << x << "," << y;
    }
}

}  // namespace

TEST(BmpReader, UncompressedLayoutsMatchQt) {
  std::mt19937 rng(7);
  for (const TBmpLayout& l : UncompressedBmpLayouts()) {
    SCOPED_TRACE(testing::Message() << l.bits << " bits, " << l.width << " x " << l.height << ", header "
                                    << l.headerSize);
    const std::vector<TColor> palette = l.bits <= 8 ? RandomPalette(1 << l.bits, rng) : std::vector<TColor>{};
    const Bytes file = MakeBmp(l, palette, RandomRows(l, rng));
    const auto b = Load(file);
    EXPECT_EQ(b->PixelFormat(), l.bits <= 8 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
    for (std::size_t i = 0; i < palette.size(); ++i) ASSERT_EQ(b->GetPalette()[i], palette[i]) << i;
    ExpectSameAsQt(*b, file);
  }
}

TEST(BmpReader, EightBitKeepsTheFileIndicesAndBottomUpOrder) {
  // 5 x 2, rows of 8 bytes, bottom row stored first; palette entry i is grey i.
  std::vector<TColor> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = RGB(i, i, i);
  const Bytes rows = {10, 11, 12, 13, 14, 0, 0, 0,   // picture row 1
                      20, 21, 22, 23, 24, 0, 0, 0};  // picture row 0
  const auto b = Load(MakeBmp({8, 5, 2}, palette, rows));
  ASSERT_EQ(b->PixelFormat(), TPixelFormat::pf8bit);
  EXPECT_EQ(Bytes(b->Row8(0), b->Row8(0) + 5), (Bytes{20, 21, 22, 23, 24}));
  EXPECT_EQ(Bytes(b->Row8(1), b->Row8(1) + 5), (Bytes{10, 11, 12, 13, 14}));
}

TEST(BmpReader, ShortPaletteLeavesTheRestBlack) {
  const std::vector<TColor> palette = {clRed, clLime, clBlue};
  const auto b = Load(MakeBmp({8, 4, 1}, palette, Bytes{0, 1, 2, 3}));
  EXPECT_EQ(b->GetPixel(2, 0), clBlue);
  EXPECT_EQ(b->GetPixel(3, 0), clBlack);
  EXPECT_EQ(b->GetPalette()[255], clBlack);
}

TEST(BmpReader, Rle8RunsLiteralsDeltaAndLineEnds) {
  // 6 x 3, rows from the bottom; unwritten pixels keep index 0.
  const Bytes data = {
      3, 7,                 // bottom row: three pixels of 7
      0, 3, 1, 2, 3, 0,     // literal 1 2 3, padded to an even length
      0, 0,                 // end of line
      0, 2, 2, 1,           // delta: two right, one up (to the top row)
      2, 9,                 // top row, x 2 and 3: 9
      0, 1,                 // end of bitmap
  };
  std::mt19937 rng(1);
  const auto b = Load(MakeBmp({8, 6, 3, 1}, RandomPalette(16, rng), data));
  const std::vector<Bytes> expected = {{0, 0, 9, 9, 0, 0}, {0, 0, 0, 0, 0, 0}, {7, 7, 7, 1, 2, 3}};
  for (int y = 0; y < 3; ++y) EXPECT_EQ(Bytes(b->Row8(y), b->Row8(y) + 6), expected[y]) << y;
}

TEST(BmpReader, Rle4RunsAlternateNibblesAndLiteralsPadToWords) {
  // 7 x 2: a run of 5 alternating 1 and 2; a literal of 3 nibbles (2 bytes, no pad);
  // next row a literal of 5 nibbles (3 bytes, padded to 4).
  const Bytes data = {
      5, 0x12,                          // 1 2 1 2 1
      0, 3, 0x34, 0x50,                 // 3 4 5 -> row 0 is 1 2 1 2 1 3 4 ... clipped at 7
      0, 0,                             // end of line
      0, 5, 0xAB, 0xCD, 0xE0, 0x00,     // A B C D E
      0, 1,
  };
  std::mt19937 rng(3);
  const auto b = Load(MakeBmp({4, 7, 2, 2}, RandomPalette(16, rng), data));
  EXPECT_EQ(Bytes(b->Row8(1), b->Row8(1) + 7), (Bytes{1, 2, 1, 2, 1, 3, 4}));
  EXPECT_EQ(Bytes(b->Row8(0), b->Row8(0) + 7), (Bytes{10, 11, 12, 13, 14, 0, 0}));
}

TEST(BmpReader, SixteenBitFieldsScaleToFullRange) {
  // 555 without masks, then 565 with masks; white must stay white.
  const Bytes px555 = {0xFF, 0x7F, 0x00, 0x7C, 0x10, 0x00, 0x00, 0x00};  // white, red, blue 16, black
  const auto a = Load(MakeBmp({16, 4, 1}, {}, px555));
  EXPECT_EQ(a->GetPixel(0, 0), clWhite);
  EXPECT_EQ(a->GetPixel(1, 0), clRed);
  EXPECT_EQ(a->GetPixel(2, 0), RGB(0, 0, 132));  // 16 of 31
  EXPECT_EQ(a->GetPixel(3, 0), clBlack);
  const Bytes px565 = {0xE0, 0x07, 0xFF, 0xFF};  // green, white
  const auto b = Load(MakeBmp({16, 2, 1, 3, {0xF800, 0x07E0, 0x001F}}, {}, px565));
  EXPECT_EQ(b->GetPixel(0, 0), clLime);
  EXPECT_EQ(b->GetPixel(1, 0), clWhite);
}

TEST(BmpReader, ZeroByZeroIsAnEmptyBitmap) {
  const auto b = Load(MakeBmp({8, 0, 0}, std::vector<TColor>(256, clBlack), {}));
  EXPECT_EQ(b->Width(), 0);
  EXPECT_EQ(b->Height(), 0);
}

TEST(BmpReader, InvalidDataRaisesAndKeepsTheBitmap) {
  std::mt19937 rng(5);
  const Bytes good = MakeBmp({8, 4, 2}, RandomPalette(256, rng), Bytes(8, 1));
  Bytes badSignature = good;
  badSignature[0] = 'X';
  const Bytes truncated(good.begin(), good.end() - 1);
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"empty", {}},
      {"signature", badSignature},
      {"truncated rows", truncated},
      {"headers only", Bytes(good.begin(), good.begin() + 30)},
      {"2 bits", MakeBmp({2, 4, 1}, RandomPalette(4, rng), Bytes(4, 0))},
      {"RLE8 at 4 bits", MakeBmp({4, 4, 1, 1}, RandomPalette(16, rng), Bytes{0, 1})},
      {"top-down RLE", MakeBmp({8, 4, -1, 1}, RandomPalette(16, rng), Bytes{0, 1})},
      {"bit fields at 24 bits", MakeBmp({24, 1, 1, 3, {0xFF, 0xFF00, 0xFF0000}}, {}, Bytes(4, 0))},
      {"zero mask", MakeBmp({32, 1, 1, 3, {0, 0xFF00, 0xFF0000}}, {}, Bytes(4, 0))},
      {"compression 4", MakeBmp({24, 1, 1, 4}, {}, Bytes(4, 0))},
      {"RLE literal past the end", MakeBmp({8, 8, 1, 1}, RandomPalette(2, rng), Bytes{0, 6, 1, 2})},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    TBitmap b(3, 2);
    TMemoryStream stream;
    stream.Write(file.data(), file.size());
    stream.SetPosition(0);
    try {
      b.LoadFromStream(stream);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(b.GetPixel(0, 0), clWhite);
  }
}

TEST(BmpReader, DeclaredSizesBeyondThePictureLimitAreRefusedFirst) {
  // Each is refused before a row is allocated or visited: RLE data of two bytes that
  // would ask for 256 MiB, and a width of 0 that passes any pixel count.
  struct Case {
    TBmpLayout layout;
    const char* size;
  };
  const std::vector<Case> cases = {
      {{8, 16384, 16384, 1}, "16384 x 16384"},
      {{8, 100000, 100000, 1}, "100000 x 100000"},
      {{8, 8193, 8192, 1}, "8193 x 8192"},
      {{24, 0, 2147483647}, "0 x 2147483647"},
      {{24, 0, -2147483647}, "0 x 2147483647"},
      {{24, 65536, 0}, "65536 x 0"},
  };
  std::mt19937 rng(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Bytes file = MakeBmp(c.layout, c.layout.bits <= 8 ? RandomPalette(2, rng) : std::vector<TColor>{}, Bytes{0, 1});
    try {
      Load(file);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), std::string("The picture size ") + c.size +
                                 " is beyond the limit of 65535 pixels a side and 67108864 pixels in all");
    }
  }
  const auto longest = Load(MakeBmp({8, 65535, 1, 1}, RandomPalette(2, rng), Bytes{0, 1}));
  EXPECT_EQ(longest->Width(), 65535);
}
