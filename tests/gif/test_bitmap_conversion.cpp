// GIF images to bitmaps (through the BMP image in memory) and bitmaps to colour tables
// and palette indices.
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"

namespace {

// The cells come in row order from the top left. SetByte counts from 1, so cells[0] goes to
// position 1; a list shorter than columns * rows leaves the remaining bytes as the constructor
// made them.
std::unique_ptr<TByteArray2D> Matrix(int columns, int rows, const std::vector<std::uint8_t>& cells) {
  auto m = std::make_unique<TByteArray2D>(columns, rows);
  for (std::size_t i = 0; i < cells.size(); ++i) m->Bytes().SetByte(static_cast<std::int32_t>(i + 1), cells[i]);
  return m;
}

// Red carries the entry's own number, so a colour read back tells which entry it came from. The
// cast wraps: with offset 100, entry 200 has red 300 - 256 = 44. All 256 entries are filled
// whatever the count, which lets tests look at those beyond it.
TColorTable Greys(std::int32_t count, int offset = 0) {
  TColorTable t;
  for (int i = 0; i < 256; ++i) t.Entries[i] = MakeColorEntry(static_cast<std::uint8_t>(i + offset), 7, 9);
  t.Count = count;
  return t;
}

// Reads four bytes as a little-endian number, the byte order of BMP headers. The top byte is
// widened to unsigned before its shift, which would otherwise reach the sign bit of an int. The
// caller keeps at + 4 within the stream.
std::uint32_t U32(const TMemoryStream& s, std::size_t at) {
  const std::uint8_t* p = s.Memory() + at;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The colours of a 24-bit bitmap from a list, pixel i taking colours[i].
std::unique_ptr<TBitmap> Picture(int w, int h, const std::vector<TColor>& colours) {
  auto b = std::make_unique<TBitmap>(w, h, TPixelFormat::pf24bit);
  for (int i = 0; i < w * h; ++i) b->PutPixel(i % w, i / w, colours[static_cast<std::size_t>(i)]);
  return b;
}

// What BitmapToPixels must give, by the plain FindColor scan through the canvas.
void ReferencePixels(const TBitmap& bitmap, TColorTable& table, std::vector<std::uint8_t>& cells) {
  table.Count = 0;
  cells.clear();
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Canvas().Pixel(x, y);
      std::int32_t i = FindColor(table, c);
      // A colour not yet in the table takes the next index, so indices follow first appearance.
      // The count stays exact here, without the rounding up that BitmapToPixels does, and nothing
      // checks the limit: the picture must hold at most 256 colours.
      if (i < 0) {
        i = table.Count++;
        table.Entries[static_cast<std::size_t>(i)] = ColorToEntry(c);
      }
      cells.push_back(static_cast<std::uint8_t>(i));
    }
}

std::vector<std::uint8_t> Cells(const TByteArray2D& m) {
  return {m.Bytes().Memory(), m.Bytes().Memory() + m.Bytes().Size()};
}

}  // namespace

TEST(AsBitmap, BmpImageOfFiveByTwo) {
  TGifFile gif;
  gif.AddSubImage(Greys(16), *Matrix(5, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  TMemoryStream s;
  WriteBitmapImage(gif.Images[0], s);
  // 14 bytes of file header, 40 of info header and 256 * 4 of palette put the pixels at 1078; two
  // rows of 5 bytes, each padded to 8, add 16 and give 1094.
  ASSERT_EQ(s.Size(), 1094u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 2), "BM");
  EXPECT_EQ(U32(s, 2), 1094u);
  EXPECT_EQ(U32(s, 10), 1078u);
  EXPECT_EQ(U32(s, 14), 40u);
  EXPECT_EQ(U32(s, 18), 5u);
  EXPECT_EQ(U32(s, 22), 2u);
  // Two 16-bit fields read as one number: the 8 stands in the upper half.
  EXPECT_EQ(U32(s, 26), 1u | 8u << 16);  // planes, bits per pixel
  EXPECT_EQ(U32(s, 38), 143u);
  EXPECT_EQ(U32(s, 42), 143u);
  // Entry 200 lies beyond the count and is written as the table holds it: blue, green, red, 0.
  EXPECT_EQ(U32(s, 54 + 4 * 200), 9u | 7u << 8 | 200u << 16);
  const std::vector<std::uint8_t> rows(s.Memory() + 1078, s.Memory() + 1094);
  // BMP rows run from the bottom up, so the second row (6 to 10) comes first, and three zeros fill
  // each row to a multiple of four bytes.
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{6, 7, 8, 9, 10, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(AsBitmap, ShowsTheFirstImageWithItsIndicesAndTable) {
  TGifFile gif;
  gif.AddSubImage(Greys(256), *Matrix(3, 2, {0, 10, 20, 30, 40, 255}));
  // The second image differs in size, indices and table, so taking anything from it would show in
  // the checks below.
  gif.AddSubImage(Greys(16, 100), *Matrix(7, 7, std::vector<std::uint8_t>(49, 1)));
  const auto b = gif.AsBitmap();
  ASSERT_EQ(b->PixelFormat(), TPixelFormat::pf8bit);
  ASSERT_EQ(b->Width(), 3);
  ASSERT_EQ(b->Height(), 2);
  // Row 0 is the top row again: the bottom-up order of the BMP image does not show in the bitmap.
  EXPECT_EQ(std::vector<std::uint8_t>(b->Row8(0), b->Row8(0) + 3), (std::vector<std::uint8_t>{0, 10, 20}));
  EXPECT_EQ(std::vector<std::uint8_t>(b->Row8(1), b->Row8(1) + 3), (std::vector<std::uint8_t>{30, 40, 255}));
  EXPECT_EQ(b->GetPixel(2, 1), RGB(255, 7, 9));
}

TEST(AsBitmap, LocalTableBeforeGlobal) {
  TGifFile gif;
  gif.AddSubImage(Greys(2), *Matrix(2, 1, {0, 1}));
  EXPECT_EQ(gif.AsBitmap()->GetPixel(1, 0), RGB(1, 7, 9));
  EXPECT_EQ(gif.AsBitmap()->GetPalette()[5], RGB(5, 7, 9));  // beyond the count: as the table holds it
  gif.Images[0].HasLocalColorTable = true;
  gif.Images[0].LocalColorTable = Greys(2, 50);
  // Index 1 now reads the local table, where red is 1 + 50.
  EXPECT_EQ(gif.AsBitmap()->GetPixel(1, 0), RGB(51, 7, 9));
}

TEST(AsBitmap, RefusesASizeBeyondThePictureLimitBeforeWriting) {
  // An image whose declared size was never allocated: nothing may be written for it.
  TGifFile gif;
  gif.AddSubImage(Greys(2), *Matrix(2, 1, {0, 1}));
  // Each side is within 65535, but 16384 * 16384 is 268435456 pixels, four times the limit for the
  // whole picture, so it is the total that is refused.
  gif.Images[0].Width = 16384;
  gif.Images[0].Height = 16384;
  TMemoryStream s;
  try {
    WriteBitmapImage(gif.Images[0], s);
    ADD_FAILURE() << "no exception";
  } catch (const EGifException& e) {
    EXPECT_EQ(e.Message(), "The picture size 16384 x 16384 is beyond the limit of 65535 pixels a side and "
                           "67108864 pixels in all");
  }
  EXPECT_EQ(s.Size(), 0u);
  EXPECT_THROW(gif.AsBitmap(), EGifException);
}

TEST(AsBitmap, WithoutImagesRaisesTheListError) {
  TGifFile gif;
  try {
    gif.AsBitmap();
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
}

TEST(BitmapToPixels, CountsOrderAndRounding) {
  struct Case {
    std::string name;
    int colours;
    std::int32_t count;
  };
  // The count is rounded up to 2, 16 or 256, while a single colour stays at 1: 3 colours give 16
  // and 17 give 256.
  for (const Case& c : {Case{"one", 1, 1}, Case{"two", 2, 2}, Case{"three", 3, 16}, Case{"sixteen", 16, 16},
                        Case{"seventeen", 17, 256}, Case{"all", 256, 256}}) {
    SCOPED_TRACE(c.name);
    // Colours appear in reverse order of value, each twice, so first appearance decides.
    std::vector<TColor> colours;
    // With three colours the reds are 2, 2, 1, 1, 0, 0, which must become the indices 0, 0, 1, 1,
    // 2, 2. A table sorted by value would give the reverse.
    for (int i = 0; i < 2 * c.colours; ++i) colours.push_back(RGB(static_cast<std::uint8_t>(c.colours - 1 - i / 2), 1, 2));
    const auto bitmap = Picture(c.colours, 2, colours);
    // The table starts full of other colours, so an entry that should have been cleared or
    // replaced would be noticed.
    TColorTable table = Greys(256, 77);
    std::unique_ptr<TByteArray2D> pixels;
    BitmapToPixels(*bitmap, table, pixels);
    EXPECT_EQ(table.Count, c.count);
    for (int i = 0; i < c.colours; ++i) ASSERT_EQ(table.Entries[i], MakeColorEntry(static_cast<std::uint8_t>(c.colours - 1 - i), 1, 2));
    // The entries between the colours found and the rounded count are filler and must be cleared:
    // with three colours, entries 3 to 15.
    for (int i = c.colours; i < c.count; ++i) ASSERT_EQ(table.Entries[i], TColorEntry{}) << i;
    if (c.count == 2) {
      EXPECT_EQ(table.Entries[2], MakeColorEntry(79, 7, 9));  // beyond the count: untouched
    }
    ASSERT_EQ(pixels->Columns(), c.colours);
    for (int i = 0; i < 2 * c.colours; ++i) ASSERT_EQ(pixels->Bytes().GetByte(i + 1), i / 2) << i;
  }
}

TEST(BitmapToPixels, WhiteFirstThenBlack) {
  const auto b = Picture(3, 1, {clWhite, clBlack, clWhite});
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(*b, table, pixels);
  EXPECT_EQ(table.Count, 2);
  EXPECT_EQ(table.Entries[0], MakeColorEntry(255, 255, 255));
  EXPECT_EQ(table.Entries[1], MakeColorEntry(0, 0, 0));
  EXPECT_EQ(Cells(*pixels), (std::vector<std::uint8_t>{0, 1, 0}));
}

TEST(BitmapToPixels, EmptyBitmap) {
  TBitmap b(0, 0);
  // The old count of 256 must drop to 0, and the caller still gets a matrix, of no columns and no
  // rows, rather than a null pointer.
  TColorTable table = Greys(256);
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(b, table, pixels);
  EXPECT_EQ(table.Count, 0);
  EXPECT_EQ(pixels->Columns(), 0);
  EXPECT_EQ(pixels->Rows(), 0);
}

TEST(BitmapToPixels, MoreThan256ColoursRaise) {
  std::vector<TColor> colours;
  // Red wraps to 0 at i = 256, so green takes the ninth bit; without it the last colour would
  // repeat the first and only 256 would be distinct.
  for (int i = 0; i < 257; ++i) colours.push_back(RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0));
  const auto b = Picture(257, 1, colours);
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  EXPECT_THROW(BitmapToPixels(*b, table, pixels), EGifException);
}

TEST(BitmapToPixels, SameAsTheScanForEightAndTwentyFourBits) {
  // A fixed seed gives the same pictures on each run.
  std::mt19937 rng(17);
  for (const int colours : {2, 5, 40, 256})
    for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
      SCOPED_TRACE(testing::Message() << colours << " colours, 8 bits " << (format == TPixelFormat::pf8bit));
      std::vector<TColor> set(static_cast<std::size_t>(colours));
      for (TColor& c : set) c = static_cast<TColor>(rng() & 0xFFFFFF);
      std::vector<TColor> pixels(37 * 23);
      for (TColor& p : pixels) p = set[rng() % set.size()];
      auto bitmap = Picture(37, 23, pixels);
      bitmap->SetPixelFormat(format);
      if (format == TPixelFormat::pf8bit) {
        // Two palette entries of one colour, one with a high byte: both are that one colour.
        TBitmap::Palette palette = bitmap->GetPalette();
        // Entry 255 may already be in use with 256 colours; its pixels then change colour too,
        // which does no harm because the expected result is taken from the bitmap afterwards.
        palette[255] = palette[bitmap->Row8(0)[0]] | static_cast<TColor>(0x01000000);
        bitmap->SetPalette(palette);
        // The last pixel uses the doubled entry, so the picture has two palette indices for one
        // colour, and both must end at the same table index.
        bitmap->Row8(22)[36] = 255;
      }
      TColorTable expected = Greys(256), actual = Greys(256);
      std::vector<std::uint8_t> expectedCells;
      ReferencePixels(*bitmap, expected, expectedCells);
      std::unique_ptr<TByteArray2D> cells;
      BitmapToPixels(*bitmap, actual, cells);
      EXPECT_TRUE(Cells(*cells) == expectedCells);
      // Only the entries the scan found are compared, since the actual count may be rounded up
      // past them with filler.
      for (int i = 0; i < expected.Count; ++i) ASSERT_EQ(actual.Entries[i], expected.Entries[i]) << i;
    }
}

TEST(BitmapToPixels, BitmapGifBitmapRoundTrip) {
  std::mt19937 rng(4);
  std::vector<TColor> colours(50 * 20);
  // Gives three colours, 0, 0x405060 and 0x80A0C0. So few fit a table without loss, which is why
  // the pixels must come back exactly equal.
  for (TColor& c : colours) c = static_cast<TColor>(rng() % 3 * 0x405060);
  const auto before = Picture(50, 20, colours);
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(*before, table, pixels);
  TGifFile gif;
  gif.AddSubImage(table, *pixels);
  const auto after = gif.AsBitmap();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(after->GetPixel(x, y), before->GetPixel(x, y)) << x << "," << y;
}
