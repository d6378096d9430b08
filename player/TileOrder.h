#pragma once
// The fixed order in which the mosaic transitions uncover the tiles of a 10 x 10 grid.
#include <array>
#include <cstdint>

struct TTile {
  std::int32_t Col = 0;
  std::int32_t Row = 0;
  bool operator==(const TTile&) const = default;
};

using TTileOrder = std::array<TTile, 100>;

// A linear congruential generator whose seed starts at 0 and is never set from anything
// else: every run of every card shuffles the tiles the same way.
class TRandom {
public:
  // A number from 0 to n - 1: the upper half of the 64-bit product of the new seed and n.
  std::uint32_t Draw(std::uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
  }

private:
  std::uint32_t seed_ = 0;
};

// Row by row, then 1000 exchanges of two drawn entries.
TTileOrder ShuffledTileOrder(TRandom& random);
