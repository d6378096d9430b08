#include "player/WindowOpening.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace WindowOpening {

long double Fraction(int step, int stepCount) {
  // A card line shorter than one tick leaves no steps to divide by; show the final size.
  if (stepCount < 1) return 1.0L;
  return 1.0L - static_cast<long double>(step - 1) / static_cast<long double>(stepCount);
}

long double ToReal48(long double x) {
  if (x == 0.0L || !std::isfinite(x)) return x;
  int exponent = 0;
  const long double significand = std::frexp(x, &exponent);  // |significand| in [0.5, 1)
  // roundl rounds halves away from zero; scaling by powers of two is exact.
  return std::ldexp(std::round(std::ldexp(significand, 40)), exponent - 40);
}

int Nearest(long double x) {
  // The program never leaves the default rounding mode, round to nearest with ties to even.
  return static_cast<int>(std::nearbyint(x));
}

namespace {

// Bounds are summed in 64 bits and kept within the int range that a window takes, so
// that a script's numbers cannot overflow them; no card that the authoring program
// builds comes near the limits.
int Clamped(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

int Minus(int centre, std::int64_t offset) { return Clamped(centre - offset); }

TStep Zoom(const TTarget& t, long double p) {
  // The zoom keeps p in a 6-byte real; each product is then formed in extended
  // precision from that stored value.
  const long double stored = ToReal48(p);
  const long double height = static_cast<long double>(t.Height);
  const long double width = static_cast<long double>(t.Width);
  return {{{TBound::Top, Minus(t.CentreY, Nearest(stored * height * 0.5L))},
           {TBound::Height, Nearest(stored * height)},
           {TBound::Left, Minus(t.CentreX, Nearest(stored * width * 0.5L))},
           {TBound::Width, Nearest(stored * width)}}};
}

TStep SlideDown(const TTarget& t, long double p) {
  return {{{TBound::Left, Minus(t.CentreX, t.Width / 2)},
           {TBound::Top, Minus(t.CentreY, t.Height / 2)},
           {TBound::Width, t.Width},
           {TBound::Height, Nearest(p * static_cast<long double>(t.Height))}}};
}

TStep SlideRight(const TTarget& t, long double p) {
  return {{{TBound::Left, Minus(t.CentreX, t.Width / 2)},
           {TBound::Top, Minus(t.CentreY, t.Height / 2)},
           {TBound::Width, Nearest(p * static_cast<long double>(t.Width))},
           {TBound::Height, t.Height}}};
}

}  // namespace

TStep Step(TEffect effect, const TTarget& target, int step, int stepCount) {
  const long double p = Fraction(step, stepCount);
  switch (effect) {
    case TEffect::Zoom: return Zoom(target, p);
    case TEffect::SlideDown: return SlideDown(target, p);
    case TEffect::SlideRight: return SlideRight(target, p);
  }
  return {};
}

int Centre(int start, int length) { return Clamped(std::int64_t{start} + length / 2); }

}  // namespace WindowOpening
