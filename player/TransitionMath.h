#pragma once
// Arithmetic shared by the picture and text-picture transitions.
//
// Fractions are computed in the 80-bit extended format (long double here), one operation
// at a time in the order each formula gives: results that lie near a half depend on it.
#include <cstdint>

#include "platform/core/Graphics.h"
#include "player/TileOrder.h"

using TExtended = long double;
static_assert(sizeof(TExtended) > sizeof(double), "the transitions need the 80-bit extended format");

// One step of a transition: Counter runs from Count (the first step) down to 1.
struct TStep {
  std::int32_t Count = 1;    // N, at least 1
  std::int32_t Counter = 1;  // c
};

// x rounded to the nearest integer, an exact half to the even neighbour.
int Nearest(TExtended x);

// (c - 1) / N, the share still to come.
TExtended ShareToCome(TStep step);
// 1 - (c - 1) / N, the share done.
TExtended ShareDone(TStep step);

// An exact integer product entering the extended arithmetic.
inline TExtended Product(std::int64_t a, std::int64_t b) { return static_cast<TExtended>(a * b); }

// The range of TileOrder indices a mosaic step draws, both ends included; empty when
// First > Last.
struct TIndexRange {
  int First = 0;
  int Last = -1;
};
TIndexRange MosaicIndices(TStep step);

// The rectangle of one tile of the 10 x 10 grid over a picture of width x height.
TRect TileRect(TTile tile, int width, int height);

// Strip i of 20 at step: from its fixed left edge to its present right edge.
TRect BlindStrip(int i, TStep step, int width, int height);
