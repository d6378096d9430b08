#pragma once
// Windows BMP files written by a small test writer, in every layout the reader takes.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Graphics.h"

struct TBmpLayout {
  int bits;
  int width;
  int height;  // negative: top-down rows
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> masks = {};  // written after a 40-byte header
  int headerSize = 40;                    // 12 for the old core header
};

// A BMP file: headers, palette, then data (rows already in file order and padded, or RLE).
std::vector<std::uint8_t> MakeBmp(const TBmpLayout& l, const std::vector<TColor>& palette,
                                  const std::vector<std::uint8_t>& data);

// Random stored rows of the layout's depth, each padded to four bytes.
std::vector<std::uint8_t> RandomRows(const TBmpLayout& l, std::mt19937& rng);

std::vector<TColor> RandomPalette(int n, std::mt19937& rng);

// Every uncompressed layout: each depth bottom-up and top-down, the core header, bit fields.
std::vector<TBmpLayout> UncompressedBmpLayouts();
