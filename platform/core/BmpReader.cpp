// Reading of Windows BMP images into a TBitmap: the layouts that picture editors write
// (core and info headers up to version 5; 1, 4, 8, 16, 24 and 32 bits; RLE4, RLE8 and
// bit fields). Everything is checked against the stream's length before it is read.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"
#include "platform/core/PictureLimits.h"

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// Little-endian reads that fail as an invalid picture instead of reading past the data.
class Bytes {
public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Size() const { return size_; }
  // Checks the range without forming offset + count, a sum that could wrap round. With 100 bytes,
  // offset 90 and count 20, 20 exceeds the remaining 10 and the picture is invalid; count 0 at
  // offset 100 passes.
  void Need(std::size_t offset, std::size_t count) const {
    if (offset > size_ || count > size_ - offset) Invalid();
  }
  std::uint8_t U8(std::size_t offset) const {
    Need(offset, 1);
    return data_[offset];
  }
  std::uint16_t U16(std::size_t offset) const {
    Need(offset, 2);
    return static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8);
  }
  std::uint32_t U32(std::size_t offset) const {
    Need(offset, 4);
    return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data_[offset + 2]) << 16 | static_cast<std::uint32_t>(data_[offset + 3]) << 24;
  }
  const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }

private:
  const std::uint8_t* data_;
  std::size_t size_;
};

enum class Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kInfoHeaderSize = 40;

// What the later steps need from either kind of header, brought to one form. Offsets count from
// the start of the file header; masks stay zero for indexed and 24-bit pictures, which do not use
// them.
struct Header {
  int width = 0;
  int height = 0;  // always positive here
  bool topDown = false;
  int bitCount = 0;
  Compression compression = Compression::Rgb;
  std::size_t paletteOffset = 0;
  std::size_t paletteEntrySize = 4;
  std::uint32_t paletteCount = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
  std::size_t pixelOffset = 0;
};

// This header stores its sizes as unsigned 16-bit values, so topDown stays false, and its palette
// entries lack the fourth byte.
void ReadCoreHeader(const Bytes& in, Header& h) {
  h.width = in.U16(kFileHeaderSize + 4);
  h.height = in.U16(kFileHeaderSize + 6);
  h.bitCount = in.U16(kFileHeaderSize + 10);
  h.paletteEntrySize = 3;
  h.paletteOffset = kFileHeaderSize + kCoreHeaderSize;
}

void ReadInfoHeader(const Bytes& in, std::uint32_t headerSize, Header& h) {
  const auto width = static_cast<std::int32_t>(in.U32(kFileHeaderSize + 4));
  const auto height = static_cast<std::int32_t>(in.U32(kFileHeaderSize + 8));
  // The lowest 32-bit height has no positive counterpart, so negating it below would overflow.
  if (width < 0 || height == std::numeric_limits<std::int32_t>::min()) Invalid();
  h.width = width;
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  h.bitCount = in.U16(kFileHeaderSize + 14);
  const std::uint32_t compression = in.U32(kFileHeaderSize + 16);
  if (compression > static_cast<std::uint32_t>(Compression::BitFields)) Invalid();
  h.compression = static_cast<Compression>(compression);
  h.paletteCount = in.U32(kFileHeaderSize + 32);
  h.paletteOffset = kFileHeaderSize + headerSize;
  if (h.compression == Compression::BitFields) {
    // Older info headers keep the three masks after themselves, newer ones inside.
    const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
    for (std::size_t i = 0; i < 3; ++i) h.masks[i] = in.U32(at + 4 * i);
    // After a 40-byte header the masks take bytes 54 to 65, which moves the palette to 66.
    if (headerSize == kInfoHeaderSize) h.paletteOffset += 12;
  }
}

void CheckHeader(const Header& h) {
  const bool indexed = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8;
  const bool direct = h.bitCount == 16 || h.bitCount == 24 || h.bitCount == 32;
  if (!indexed && !direct) Invalid();
  switch (h.compression) {
    case Compression::Rgb: break;
    case Compression::Rle8:
      // RleDecoder fills the picture from the bottom row up, so top-down RLE data is refused.
      if (h.bitCount != 8 || h.topDown) Invalid();
      break;
    case Compression::Rle4:
      if (h.bitCount != 4 || h.topDown) Invalid();
      break;
    case Compression::BitFields:
      if (h.bitCount != 16 && h.bitCount != 32) Invalid();
      // A zero mask would give Channel a shift by 32 and a division by zero.
      for (const std::uint32_t m : h.masks)
        if (m == 0) Invalid();
      break;
  }
  // Before any row is allocated or visited: RLE data of a few bytes may declare gigabytes,
  // and a width of 0 passes any pixel count with billions of empty rows.
  if (!PictureSizeFits(h.width, h.height)) throw EInvalidGraphic(PictureSizeMessage(h.width, h.height));
}

Header ReadHeader(const Bytes& in) {
  if (in.U8(0) != 'B' || in.U8(1) != 'M') Invalid();
  Header h;
  const std::uint32_t headerSize = in.U32(kFileHeaderSize);
  if (headerSize == kCoreHeaderSize)
    ReadCoreHeader(in, h);
  else if (headerSize >= kInfoHeaderSize && headerSize <= 1024)
    ReadInfoHeader(in, headerSize, h);
  else
    Invalid();
  h.pixelOffset = in.U32(10);
  // Uncompressed 16-bit pixels hold five bits per colour, 32-bit ones eight with the top byte
  // ignored. With masks set here, ReadDirectRows can treat both like bit fields.
  if (h.compression == Compression::Rgb && h.bitCount == 16) h.masks = {0x7C00, 0x03E0, 0x001F};
  if (h.compression == Compression::Rgb && h.bitCount == 32) h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  CheckHeader(h);
  return h;
}

TBitmap::Palette ReadPalette(const Bytes& in, const Header& h) {
  TBitmap::Palette palette{};
  const std::uint32_t full = 1u << h.bitCount;
  // A count of 0 means a full palette, and a count beyond what the depth can index is cut: 300
  // entries at 4 bits become 16. Entries not read keep their initial value.
  const std::uint32_t count = h.paletteCount == 0 || h.paletteCount > full ? full : h.paletteCount;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = h.paletteOffset + i * h.paletteEntrySize;
    palette[i] = RGB(in.U8(at + 2), in.U8(at + 1), in.U8(at));
  }
  return palette;
}

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
// gives 4, so the row takes 16 bytes for 15 of data.
std::size_t Stride(const Header& h) { return ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4; }

// The stored row that holds picture row y (0 at the top).
const std::uint8_t* StoredRow(const Bytes& in, const Header& h, int y) {
  const int stored = h.topDown ? y : h.height - 1 - y;
  return in.At(h.pixelOffset + static_cast<std::size_t>(stored) * Stride(h));
}

// One check covers all the rows. The row readers depend on it, because StoredRow hands out
// pointers that At does not check.
void NeedRows(const Bytes& in, const Header& h) { in.Need(h.pixelOffset, Stride(h) * h.height); }

std::vector<std::uint8_t> ReadIndexedRows(const Bytes& in, const Header& h) {
  NeedRows(in, h);
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(h.width) * h.height);
  const int perByte = 8 / h.bitCount;
  const unsigned mask = (1u << h.bitCount) - 1;
  for (int y = 0; y < h.height; ++y) {
    const std::uint8_t* row = StoredRow(in, h, y);
    std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * h.width;
    for (int x = 0; x < h.width; ++x) {
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
      // at 1 bit, x = 10 reads byte 1 with a shift of 5.
      const int shift = 8 - h.bitCount * (x % perByte + 1);
      out[x] = static_cast<std::uint8_t>((row[x / perByte] >> shift) & mask);
    }
  }
  return indices;
}

// The field of a pixel under mask, scaled to 0..255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask >> shift);
  const std::uint32_t value = (pixel & mask) >> shift;
  if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
  const std::uint32_t top = (1u << bits) - 1;
  // Rounded scaling that takes the largest field value to 255: with five bits, 31 gives 255 and 16
  // gives (4080 + 15) / 31 = 132.
  return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

std::vector<std::uint32_t> ReadDirectRows(const Bytes& in, const Header& h) {
  NeedRows(in, h);
  std::vector<std::uint32_t> colors(static_cast<std::size_t>(h.width) * h.height);
  const int bytes = h.bitCount / 8;
  for (int y = 0; y < h.height; ++y) {
    const std::uint8_t* row = StoredRow(in, h, y);
    std::uint32_t* out = colors.data() + static_cast<std::size_t>(y) * h.width;
    for (int x = 0; x < h.width; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * bytes;
      if (bytes == 3) {
        out[x] = static_cast<std::uint32_t>(RGB(p[2], p[1], p[0]));
        continue;
      }
      std::uint32_t pixel = p[0] | p[1] << 8;
      if (bytes == 4) pixel |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      out[x] = static_cast<std::uint32_t>(
          RGB(Channel(pixel, h.masks[0]), Channel(pixel, h.masks[1]), Channel(pixel, h.masks[2])));
    }
  }
  return colors;
}

// RLE4 and RLE8: runs and literal strings of indices, bottom row first; pixels that the
// data skips (end of line, delta, early end) keep index 0; pixels beyond a row are dropped.
class RleDecoder {
public:
  RleDecoder(const Bytes& in, const Header& h)
      : in_(in), h_(h), pos_(h.pixelOffset), indices_(static_cast<std::size_t>(h.width) * h.height, 0) {
    // Only the start can be checked here; the length of RLE data is not known beforehand, so Run
    // and Literal check as they go.
    in.Need(h.pixelOffset, 0);
  }

  std::vector<std::uint8_t> Run() {
    // Each command starts with two bytes. Data that stops between commands ends the picture
    // quietly, while a delta or literal string cut short raises an error through U8 or Need.
    while (y_ < h_.height && pos_ + 1 < in_.Size()) {
      const std::uint8_t count = in_.U8(pos_++);
      const std::uint8_t value = in_.U8(pos_++);
      if (count > 0) {
        // An RLE4 run alternates the two halves of its byte: count 5 with 0x3A puts 3, A, 3, A, 3.
        for (int i = 0; i < count; ++i) Put(Nibble(value, i));
      } else if (value == 0) {
        x_ = 0;
        ++y_;
      } else if (value == 1) {
        break;
      } else if (value == 2) {
        // A delta moves right and up from the current place, without going back to column 0.
        x_ += in_.U8(pos_);
        y_ += in_.U8(pos_ + 1);
        pos_ += 2;
      } else {
        Literal(value);
      }
    }
    return std::move(indices_);
  }

private:
  bool Rle4() const { return h_.compression == Compression::Rle4; }

  std::uint8_t Nibble(std::uint8_t value, int i) const {
    if (!Rle4()) return value;
    return static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F);
  }

  void Literal(int count) {
    // Five RLE4 indices take 3 bytes, and with the padding pos_ moves on by 4. The padding byte is
    // not required to exist: if the data ends before it, the loop in Run stops.
    const std::size_t bytes = Rle4() ? (count + 1) / 2 : count;
    in_.Need(pos_, bytes);
    for (int i = 0; i < count; ++i) Put(Nibble(in_.U8(pos_ + (Rle4() ? i / 2 : i)), i));
    pos_ += bytes + bytes % 2;  // literal strings end on a 16-bit boundary
  }

  void Put(std::uint8_t index) {
    // y_ counts from the bottom while indices_ begins with the top row. x_ moves on even for a
    // dropped pixel, so an overlong run does not spill into the next row.
    if (x_ < h_.width && y_ < h_.height)
      indices_[static_cast<std::size_t>(h_.height - 1 - y_) * h_.width + x_] = index;
    ++x_;
  }

  const Bytes& in_;
  const Header& h_;
  std::size_t pos_;
  long long x_ = 0;
  long long y_ = 0;
  std::vector<std::uint8_t> indices_;
};

}  // namespace

// Replaces the bitmap with the picture at the stream's current position. The members change only
// after decoding has succeeded, so an invalid picture raises EInvalidGraphic and leaves the old
// size and pixels in place.
void TBitmap::LoadFromStream(TMemoryStream& stream) {
  // SetPosition accepts a place past the end; clamping turns that into an empty range, which
  // ReadHeader rejects.
  const std::size_t start = std::min(stream.Position(), stream.Size());
  const Bytes in(stream.Memory() + start, stream.Size() - start);
  const Header h = ReadHeader(in);
  if (h.bitCount <= 8) {
    Palette palette = ReadPalette(in, h);
    std::vector<std::uint8_t> indices =
        h.compression == Compression::Rgb ? ReadIndexedRows(in, h) : RleDecoder(in, h).Run();
    palette_ = palette;
    indices_ = std::move(indices);
    colors_.clear();
    format_ = TPixelFormat::pf8bit;
  } else {
    colors_ = ReadDirectRows(in, h);
    indices_.clear();
    format_ = TPixelFormat::pf24bit;
  }
  width_ = h.width;
  height_ = h.height;
  stream.SetPosition(stream.Size());
}
