// GIF images to bitmaps and back: the first image through an 8-bit BMP image in memory,
// and a bitmap of at most 256 colours to a colour table and palette indices.
#include <array>
#include <unordered_map>

#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"
#include "platform/core/PictureLimits.h"

namespace {

constexpr std::uint32_t bmpFileHeaderSize = 14;
constexpr std::uint32_t bmpInfoHeaderSize = 40;
constexpr std::uint32_t bmpPaletteSize = 256 * 4;
constexpr std::uint32_t bmpPixelOffset = bmpFileHeaderSize + bmpInfoHeaderSize + bmpPaletteSize;  // 1078
constexpr std::uint32_t bmpPixelsPerMetre = 143;

void Put16(TMemoryStream& stream, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  stream.Write(bytes, sizeof bytes);
}

void Put32(TMemoryStream& stream, std::uint32_t value) {
  Put16(stream, static_cast<std::uint16_t>(value));
  Put16(stream, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t RowLength(std::uint32_t width) { return (width + 3) / 4 * 4; }

void WriteBmpHeaders(TMemoryStream& stream, std::uint16_t width, std::uint16_t height) {
  stream.Write("BM", 2);
  Put32(stream, bmpPixelOffset + RowLength(width) * height);
  Put16(stream, 0);
  Put16(stream, 0);
  Put32(stream, bmpPixelOffset);
  Put32(stream, bmpInfoHeaderSize);
  Put32(stream, width);
  Put32(stream, height);  // positive: rows bottom-up
  Put16(stream, 1);       // planes
  Put16(stream, 8);       // bits per pixel
  Put32(stream, 0);       // no compression
  Put32(stream, 0);       // image size, allowed to be 0 when uncompressed
  Put32(stream, bmpPixelsPerMetre);
  Put32(stream, bmpPixelsPerMetre);
  Put32(stream, 0);  // all 256 colours used
  Put32(stream, 0);  // all important
}

// All 256 entries, whatever the table's count.
void WriteBmpPalette(TMemoryStream& stream, const TColorTable& table) {
  for (const TColorEntry& e : table.Entries) {
    const std::uint8_t quad[4] = {e.Blue, e.Green, e.Red, 0};
    stream.Write(quad, sizeof quad);
  }
}

void WriteBmpRows(TMemoryStream& stream, const TGifSubImage& image) {
  const std::uint8_t zeros[3] = {0, 0, 0};
  const std::uint32_t padding = RowLength(image.Width) - image.Width;
  for (std::int32_t y = image.Height; y >= 1; --y) {
    const auto row = image.Pixels->GetRow(y);
    stream.Write(row->Memory(), static_cast<std::size_t>(row->Size()));
    stream.Write(zeros, padding);
  }
}

// The colours found so far in order of first appearance; the same answers as FindColor on
// the table being filled, since each colour enters it once.
class TColorIndexer {
public:
  explicit TColorIndexer(TColorTable& table) : table_(table) {}

  std::uint8_t IndexOf(TColor color) {
    const std::uint32_t key = static_cast<std::uint32_t>(color) & 0xFFFFFF;
    if (const auto it = index_.find(key); it != index_.end()) return it->second;
    if (table_.Count == 256)
      throw EGifException("The picture has more than 256 colours; it must be reduced to 8 bits per pixel first");
    const auto i = static_cast<std::uint8_t>(table_.Count);
    table_.Entries[i] = ColorToEntry(color);
    ++table_.Count;
    index_.emplace(key, i);
    return i;
  }

private:
  TColorTable& table_;
  std::unordered_map<std::uint32_t, std::uint8_t> index_;
};

void IndexEightBitRows(const TBitmap& bitmap, TColorIndexer& indexer, TByteArray2D& pixels) {
  // Palette entries are looked up once each, on their first use, so the order stays that
  // of the pixels.
  std::array<std::int16_t, 256> byEntry;
  byEntry.fill(-1);
  const TBitmap::Palette& palette = bitmap.GetPalette();
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.Row8(y);
    std::uint8_t* out = pixels.Bytes().Memory() + static_cast<std::size_t>(y) * bitmap.Width();
    for (int x = 0; x < bitmap.Width(); ++x) {
      std::int16_t& i = byEntry[row[x]];
      if (i < 0) i = indexer.IndexOf(palette[row[x]]);
      out[x] = static_cast<std::uint8_t>(i);
    }
  }
}

void IndexColorRows(const TBitmap& bitmap, TColorIndexer& indexer, TByteArray2D& pixels) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* row = bitmap.Row24(y);
    std::uint8_t* out = pixels.Bytes().Memory() + static_cast<std::size_t>(y) * bitmap.Width();
    for (int x = 0; x < bitmap.Width(); ++x) out[x] = indexer.IndexOf(static_cast<TColor>(row[x]));
  }
}

std::int32_t RoundedCount(std::int32_t found) {
  if (found <= 2) return found;
  return found <= 16 ? 16 : 256;
}

}  // namespace

std::unique_ptr<TBitmap> TGifFile::AsBitmap() const {
  TMemoryStream stream;
  WriteBitmapImage(Images[0], stream);
  stream.SetPosition(0);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromStream(stream);
  return bitmap;
}

void WriteBitmapImage(const TGifSubImage& image, TMemoryStream& stream) {
  // The stream and the bitmap each hold the whole picture again.
  if (!PictureSizeFits(image.Width, image.Height)) throw EGifException(PictureSizeMessage(image.Width, image.Height));
  const TColorTable& table = image.HasLocalColorTable ? image.LocalColorTable : image.Owner->GlobalColorTable;
  WriteBmpHeaders(stream, image.Width, image.Height);
  WriteBmpPalette(stream, table);
  WriteBmpRows(stream, image);
}

void BitmapToPixels(const TBitmap& bitmap, TColorTable& table, std::unique_ptr<TByteArray2D>& pixels) {
  table.Count = 0;
  pixels = std::make_unique<TByteArray2D>(bitmap.Width(), bitmap.Height());
  TColorIndexer indexer(table);
  switch (bitmap.PixelFormat()) {
    case TPixelFormat::pf8bit: IndexEightBitRows(bitmap, indexer, *pixels); break;
    case TPixelFormat::pf24bit: IndexColorRows(bitmap, indexer, *pixels); break;
  }
  const std::int32_t found = table.Count;
  table.Count = RoundedCount(found);
  for (std::int32_t i = found; i < table.Count; ++i) table.Entries[static_cast<std::size_t>(i)] = TColorEntry{};
}
