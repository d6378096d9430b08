/*
 * Converts packed colours to three-byte table entries, fills tables with default colours and
 * searches them. The fill functions set Count together with the entries below it and leave higher
 * entries alone. SetColorCount picks one of them by count, while FindColor converts its colour
 * once and compares whole entries.
 */
#include "gif/ColorTbl.h"

// Red is the lowest byte and the top byte is dropped: 0xFF8000 gives red 0, green 128, blue 255.
TColorEntry ColorToEntry(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  return TColorEntry{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                     static_cast<std::uint8_t>(bits >> 16)};
}

TColorEntry MakeColorEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return TColorEntry{red, green, blue};
}

void FillBlackAndWhite(TColorTable& table) {
  table.Count = 2;
  table.Entries[0] = MakeColorEntry(0, 0, 0);
  table.Entries[1] = MakeColorEntry(255, 255, 255);
}

void Fill16Colors(TColorTable& table) {
  static constexpr std::array<TColorEntry, 16> colors{{
      {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
      {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
      {192, 192, 192}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
      {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
  }};
  table.Count = 16;
  for (std::size_t i = 0; i < colors.size(); ++i) table.Entries[i] = colors[i];
}

void FillGrayScale(TColorTable& table) {
  table.Count = 256;
  // The counter is an int because a byte would wrap to 0 and never reach 256.
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    table.Entries[static_cast<std::size_t>(i)] = MakeColorEntry(v, v, v);
  }
}

void SetColorCount(TColorTable& table, std::uint16_t count) {
  table.Count = count;
  switch (count) {
    case 2: FillBlackAndWhite(table); break;
    case 16: Fill16Colors(table); break;
    case 256: FillGrayScale(table); break;
    default: break;  // other counts keep their entries
  }
}

std::int32_t FindColor(const TColorTable& table, TColor color) {
  const TColorEntry wanted = ColorToEntry(color);
  // SetColorCount stores any 16-bit count, so the search also stops at the end of the array.
  for (std::int32_t i = 0; i < table.Count && i < 256; ++i) {
    if (table.Entries[static_cast<std::size_t>(i)] == wanted) return i;
  }
  return -1;
}
