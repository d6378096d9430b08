/*
 * Builds BMP files in memory, byte by byte, from a layout, a palette and pixel rows. A test takes
 * a layout from UncompressedBmpLayouts, fills it with RandomRows and RandomPalette, and passes all
 * three to MakeBmp. The random number generator comes from the caller, so a fixed seed gives the
 * same file again.
 */
#include "support/BmpFixtures.h"

namespace {

// Low byte first, as BMP stores its numbers; Put32 keeps to that by writing the low half first.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(const TBmpLayout& l, const std::vector<TColor>& palette,
                                  const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> info;
  if (l.headerSize == 12) {
    Put32(info, 12);
    Put16(info, l.width);
    Put16(info, l.height);
    Put16(info, 1);
    Put16(info, l.bits);
  } else {
    Put32(info, 40);
    Put32(info, static_cast<std::uint32_t>(l.width));
    Put32(info, static_cast<std::uint32_t>(l.height));
    Put16(info, 1);
    Put16(info, l.bits);
    Put32(info, l.compression);
    Put32(info, static_cast<std::uint32_t>(data.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<std::uint32_t>(palette.size()));
    Put32(info, 0);
    // The masks go into info, as the palette does below, so that the data offset in the file
    // header counts them too.
    for (std::uint32_t m : l.masks) Put32(info, m);
  }
  for (TColor c : palette) {
    info.push_back(GetBValue(c));
    info.push_back(GetGValue(c));
    info.push_back(GetRValue(c));
    // Palette entries are blue, green, red, with a fourth byte everywhere except after the 12-byte
    // header.
    if (l.headerSize != 12) info.push_back(0);
  }
  std::vector<std::uint8_t> file{'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + data.size()));
  Put32(file, 0);
  Put32(file, static_cast<std::uint32_t>(14 + info.size()));
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

std::vector<std::uint8_t> RandomRows(const TBmpLayout& l, std::mt19937& rng) {
  const int rows = l.height < 0 ? -l.height : l.height;
  // A row of 13 pixels at 1 bit uses 2 bytes and is padded to a stride of 4. Of its 16 used bits 3
  // are spare, so its last used byte is masked with 0xF8.
  const std::size_t stride = ((static_cast<std::size_t>(l.width) * l.bits + 31) / 32) * 4;
  const std::size_t used = (static_cast<std::size_t>(l.width) * l.bits + 7) / 8;
  std::vector<std::uint8_t> data(stride * rows, 0);
  for (int y = 0; y < rows; ++y)
    for (std::size_t i = 0; i < used; ++i) data[y * stride + i] = static_cast<std::uint8_t>(rng());
  // Bits beyond the last pixel of a row stay zero, as writers leave them.
  if (const int spare = static_cast<int>(used * 8) - l.width * l.bits; spare > 0)
    for (int y = 0; y < rows; ++y) data[y * stride + used - 1] &= static_cast<std::uint8_t>(0xFF << spare);
  return data;
}

std::vector<TColor> RandomPalette(int n, std::mt19937& rng) {
  std::vector<TColor> p(n);
  // The mask keeps the three colour bytes and leaves the top byte of the TColor zero.
  for (TColor& c : p) c = static_cast<TColor>(rng() & 0xFFFFFF);
  return p;
}

std::vector<TBmpLayout> UncompressedBmpLayouts() {
  return {
      {1, 13, 3}, {1, 32, 2}, {4, 7, 5}, {4, 8, -3}, {8, 5, 2}, {8, 6, -4}, {24, 7, 3}, {24, 4, -2},
      {32, 5, 3}, {32, 3, -2}, {8, 9, 4, 0, {}, 12}, {24, 3, 3, 0, {}, 12},
      {32, 6, 2, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}},
  };
}
