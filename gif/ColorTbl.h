#pragma once
// The colour table record of the GIF library and the free operations on it.
#include <array>
#include <cstdint>

#include "platform/core/Graphics.h"

// Byte order of an entry in a GIF colour table, so tables move to and from files as they lie.
struct TColorEntry {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  bool operator==(const TColorEntry&) const = default;
};

static_assert(sizeof(TColorEntry) == 3, "entries are read and written as they lie");

// A plain record, copied by value. Entries at Count and above keep whatever they held.
struct TColorTable {
  std::array<TColorEntry, 256> Entries{};
  std::int32_t Count = 0;
};

TColorEntry ColorToEntry(TColor color);
TColorEntry MakeColorEntry(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

void FillBlackAndWhite(TColorTable& table);
void Fill16Colors(TColorTable& table);
void FillGrayScale(TColorTable& table);

// Stores count; fills the default colours only for 2, 16 and 256 entries.
void SetColorCount(TColorTable& table, std::uint16_t count);

// The lowest index below Count whose entry has the colour's three bytes; -1 when none.
std::int32_t FindColor(const TColorTable& table, TColor color);
