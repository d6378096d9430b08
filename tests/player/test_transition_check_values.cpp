// Worked values of the transition arithmetic, where the order of the extended operations
// or the rounding of halves decides the result.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/PictureTransitions.h"
#include "player/TextTransitions.h"
#include "support/TransitionFixtures.h"

namespace {

const TTileOrder& Order() { return StandardTileOrder(); }

using Ints = std::vector<int>;

// The order left, top, right, bottom is the one in which the table spells out its rectangles.
Ints Flat(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

Ints Dests(const std::vector<TCopy>& copies) {
  Ints out;
  for (const TCopy& c : copies)
    for (int v : Flat(c.Dest)) out.push_back(v);
  return out;
}

// Each copy gives eight numbers, the source rectangle before the destination.
Ints Copies(const std::vector<TCopy>& copies) {
  Ints out;
  for (const TCopy& c : copies)
    for (const TRect& r : {c.Source, c.Dest})
      for (int v : Flat(r)) out.push_back(v);
  return out;
}

// Source rectangle and place of every part.
Ints Parts(const std::vector<TPart>& parts) {
  Ints out;
  for (const TPart& p : parts) {
    for (int v : Flat(p.Source)) out.push_back(v);
    out.push_back(p.At.X);
    out.push_back(p.At.Y);
  }
  return out;
}

// Widths of the parts.
Ints Widths(const std::vector<TPart>& parts) {
  Ints out;
  for (const TPart& p : parts) out.push_back(p.Source.Width());
  return out;
}

// Both ends belong to the range, so {95, 99} is five tiles and {100, 99}, with the first above the
// last, is none.
Ints TileRange(TStep step) {
  const TIndexRange r = MosaicIndices(step);
  return {r.First, r.Last};
}

// Every result is flattened to plain integers, so that one table can hold rectangles, widths,
// index ranges and colour values alike.
struct CheckValue {
  std::string what;
  Ints actual;
  Ints expected;
};

}  // namespace

// A step {N, c} counts down from c = N to 1, so N - c + 1 steps are done once it is drawn. Exact
// halves go to the even neighbour: half of 7 is 3.5 and gives 4, half of 5 is 2.5 and gives 2. Row
// 5 of a 13 pixel high card starts at 6.5, hence at 6, and shares that pixel row with tile row 4,
// which covers 5 and 6.
TEST(TransitionCheckValues, Table) {
  // The place differs from the origin and in X and Y, so a forgotten or swapped offset changes the
  // expected numbers.
  const TPlace at{10, 20};
  // Some rows by hand: the first of 20 zoom steps on 640 x 480 is 32 x 24, centred at 304, 228.
  // Sliding down 40 rows in 100 steps shows 0.4, so 0 rows, then 0.8, so 1. The blinds are 20
  // strips of 10 columns, which grow by 0.25 a step over 40 steps. The first of four fade steps
  // goes a quarter of the way back from white: 255 - 155 / 4 is 216.25, so 100 shows as 216.
  const std::vector<CheckValue> table = {
      // 3/10 x 95 lies just above 28.5 in the extended format.
      {"scroll down N=10 H=95 c=4", Dests(PictureCopies(TPictureEffect::ScrollDown, {10, 4}, {5, 95}, Order())),
       {0, -29, 5, 66}},
      {"zoom 640x480 first of 20", Dests(PictureCopies(TPictureEffect::Zoom, {20, 20}, {640, 480}, Order())),
       {304, 228, 336, 252}},
      {"close horizontally W=7 last step",
       Copies(PictureCopies(TPictureEffect::CloseHorizontally, {5, 1}, {7, 3}, Order())),
       {0, 0, 4, 3, 0, 0, 4, 3, /**/ 4, 0, 7, 3, 4, 0, 7, 3}},
      {"close horizontally W=5 last step",
       Copies(PictureCopies(TPictureEffect::CloseHorizontally, {5, 1}, {5, 3}, Order())),
       {0, 0, 2, 3, 0, 0, 2, 3, /**/ 2, 0, 5, 3, 2, 0, 5, 3}},
      {"tile of row 4, H=13", Flat(TileRect({3, 4}, 20, 13)), {6, 5, 8, 7}},
      {"tile of row 5, H=13", Flat(TileRect({3, 5}, 20, 13)), {6, 6, 8, 8}},
      {"mosaic first step N=20", TileRange({20, 20}), {95, 99}},
      {"mosaic first step N=100", TileRange({100, 100}), {99, 99}},
      {"mosaic first step N=250 draws nothing", TileRange({250, 250}), {100, 99}},
      {"mosaic last step N=20", TileRange({20, 1}), {0, 5}},
      {"mosaic N=20 last tile of the first step is col 7 row 7",
       Dests({PictureCopies(TPictureEffect::Mosaic, {20, 20}, {100, 50}, Order()).back()}), {70, 35, 80, 40}},
      {"fade N=4 first step: black, white, 100",
       {FadeChannel(0, {4, 4}), FadeChannel(255, {4, 4}), FadeChannel(100, {4, 4})},
       {191, 255, 216}},
      {"fade N=4 last step keeps the value", {FadeChannel(0, {4, 1}), FadeChannel(100, {4, 1})}, {0, 100}},
      {"slide down H2=40 N=100 first step", Parts(TextParts(TTextEffect::SlideDown, {100, 100}, 9, 40, at, Order())),
       {0, 0, 9, 0, 10, 20}},
      {"slide down H2=40 N=100 second step",
       Parts(TextParts(TTextEffect::SlideDown, {100, 99}, 9, 40, at, Order())), {0, 0, 9, 1, 10, 20}},
      {"text blinds W2=200 N=40 first step", Widths(TextParts(TTextEffect::Blinds, {40, 40}, 200, 5, at, Order())),
       Ints(20, 0)},
      // 0.75 of a pixel rounds to 1 at the third step; 0.5 still rounded to 0 at the second.
      {"text blinds W2=200 N=40 third step", Widths(TextParts(TTextEffect::Blinds, {40, 38}, 200, 5, at, Order())),
       Ints(20, 1)},
      {"text blinds strip 3 place", Parts({TextParts(TTextEffect::Blinds, {40, 1}, 200, 5, at, Order())[3]}),
       {30, 0, 40, 5, 40, 20}},
      {"108 left half W2=7 last step", Parts(TextParts(TTextEffect::LeftHalfIn, {4, 1}, 7, 3, at, Order())),
       {0, 0, 4, 3, 10, 20}},
      {"108 left half W2=5 last step", Parts(TextParts(TTextEffect::LeftHalfIn, {4, 1}, 5, 3, at, Order())),
       {0, 0, 2, 3, 10, 20}},
      {"108 first of 4 steps W2=8 slides the right end in at the left edge",
       Parts(TextParts(TTextEffect::LeftHalfIn, {4, 4}, 8, 3, at, Order())), {3, 0, 4, 3, 10, 20}},
      {"text slide up N=4 c=3", Parts(TextParts(TTextEffect::SlideUp, {4, 3}, 6, 10, at, Order())),
       {0, 5, 6, 10, 10, 25}},
      {"text open W2=10 N=5 c=3", Parts(TextParts(TTextEffect::Open, {5, 3}, 10, 2, at, Order())),
       {2, 0, 8, 2, 12, 20}},
  };
  for (const CheckValue& c : table) EXPECT_EQ(c.actual, c.expected) << c.what;
}
