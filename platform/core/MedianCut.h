#pragma once
// Colour reduction for pictures with more colours than an 8-bit palette holds.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Graphics.h"

struct TWeightedColor {
  TColor Color = 0;          // 0x00BBGGRR
  std::uint32_t Count = 0;   // how many pixels have it
};

// Splits the colours into at most 256 boxes by median cut, always splitting the box with
// the largest squared error at the weighted median of its widest channel. Each palette
// entry is the weighted mean of its box; entries without a box are black. The result
// gives, for each input colour, the index of its box.
std::vector<std::uint8_t> MedianCut(std::span<const TWeightedColor> colors, TBitmap::Palette& palette);
