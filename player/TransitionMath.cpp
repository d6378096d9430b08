/*
 * Turns a step's countdown into shares, tile index ranges and rectangles. Counter ends at 1, so
 * the last share done is exactly 1. Edges stay in extended precision until Nearest rounds them.
 */
#include "player/TransitionMath.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The extended values nearest to 1/20 and 1/10.
constexpr TExtended kTwentieth = 0.05L;
constexpr TExtended kTenth = 0.1L;

}  // namespace

int Nearest(TExtended x) {
  // The default rounding mode rounds halves to even.
  return static_cast<int>(std::nearbyint(x));
}

TExtended ShareToCome(TStep step) {
  assert(step.Count >= 1 && "a transition needs at least one step");
  return static_cast<TExtended>(step.Counter - 1) / static_cast<TExtended>(step.Count);
}

TExtended ShareDone(TStep step) { return 1 - ShareToCome(step); }

TIndexRange MosaicIndices(TStep step) {
  const TExtended n = step.Count;
  const int b = Nearest((static_cast<TExtended>(step.Counter - 1) / n) * 100);
  const int d = Nearest((static_cast<TExtended>(step.Counter) / n) * 100);
  // With Count 10, Counter 10 gives 90 to 99, the cap keeping 100 out of the tile array, and
  // Counter 9 gives 80 to 90.
  return TIndexRange{b, std::min(d, 99)};
}

TRect TileRect(TTile tile, int width, int height) {
  const TExtended left = Product(width, tile.Col) * kTenth;
  const TExtended top = Product(height, tile.Row) * kTenth;
  return Rect(Nearest(left), Nearest(top), Nearest(left + width * kTenth), Nearest(top + height * kTenth));
}

TRect BlindStrip(int i, TStep step, int width, int height) {
  const TExtended left = Product(width, i) * kTwentieth;
  // At width 200 and Count 10, strip 3 spans 30 to 31 at Counter 10 and 30 to 40 at Counter 1.
  const TExtended grown = (Product(width, step.Count - step.Counter + 1) / step.Count) * kTwentieth;
  return Rect(Nearest(left), 0, Nearest(grown + left), height);
}
