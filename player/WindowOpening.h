#pragma once
// The bounds that the window-opening effects give the card window at each step.
#include <array>

namespace WindowOpening {

enum class TEffect { Zoom, SlideDown, SlideRight };
enum class TBound { Left, Top, Width, Height };

// Where the window ends: its final size around the centre it had when the effect began.
struct TTarget {
  int CentreX = 0;
  int CentreY = 0;
  int Width = 0;
  int Height = 0;
};

struct TSetting {
  TBound Bound;
  int Value;
  bool operator==(const TSetting&) const = default;
};

// The four bounds of one step, in the order in which the window must receive them.
using TStep = std::array<TSetting, 4>;

// p = 1 - (step - 1) / stepCount in extended precision: 1/N at the first step (step = N),
// 1 at the last (step = 1).
long double Fraction(int step, int stepCount);

// x as the 6-byte real stores it: a 40-bit significand (39 bits kept, the leading one
// implied), rounded to the nearest with halves away from zero.
long double ToReal48(long double x);

// x rounded to the nearest integer, an exact half to the even neighbour.
int Nearest(long double x);

TStep Step(TEffect effect, const TTarget& target, int step, int stepCount);

// The centre of a window's extent along one axis: start + length div 2, kept within the
// int range wherever the window stands.
int Centre(int start, int length);

}  // namespace WindowOpening
