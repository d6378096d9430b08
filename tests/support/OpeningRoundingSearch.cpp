/*
 * Compares, for each size and step, the bounds computed from p after a trip through ToReal48 with
 * those from p at long double precision, and reports where the rounded integers differ.
 */
#include "support/OpeningRoundingSearch.h"

#include "player/WindowOpening.h"

using namespace WindowOpening;

void SearchRoundingDifferences(int maxSize, int maxSteps,
                               const std::function<bool(const TRoundingDifference&)>& found) {
  for (int size = 1; size <= maxSize; ++size) {
    const long double s = static_cast<long double>(size);
    for (int n = 1; n <= maxSteps; ++n) {
      for (int c = n; c >= 1; --c) {
        const long double p = Fraction(c, n);
        const long double stored = ToReal48(p);
        const int halfStored = Nearest(stored * s * 0.5L);
        const int halfFull = Nearest(p * s * 0.5L);
        // The callback runs only on a difference, and its false ends the whole search. One step
        // can be reported twice, half offset first.
        if (halfStored != halfFull && !found({size, n, c, true, halfStored, halfFull})) return;
        const int fullStored = Nearest(stored * s);
        const int fullFull = Nearest(p * s);
        if (fullStored != fullFull && !found({size, n, c, false, fullStored, fullFull})) return;
      }
    }
  }
}
