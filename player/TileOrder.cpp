/*
 * Builds the mosaic's tile order by swapping randomly drawn pairs, so each of the 100 tiles still
 * appears exactly once.
 */
#include "player/TileOrder.h"

#include <utility>

TTileOrder ShuffledTileOrder(TRandom& random) {
  TTileOrder order;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) order[row * 10 + col] = TTile{col, row};
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t a = random.Draw(100);
    const std::uint32_t b = random.Draw(100);
    std::swap(order[a], order[b]);
  }
  return order;
}
