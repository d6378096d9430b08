#pragma once
// The text-picture transitions: each step cuts the visible parts of the text picture into
// a scratch bitmap and draws them, opaque, where they finally stand (code 108 alone moves
// its content). The target is the window surface for 101 to 106, the card picture for 107
// and 108; what falls outside it is clipped.
#include <cstdint>
#include <vector>

#include "platform/core/Graphics.h"
#include "player/TileOrder.h"
#include "player/TransitionMath.h"

// Effect codes 101 to 108 of the card script.
enum class TTextEffect {
  SlideDown = 101,
  SlideUp = 102,
  SlideLeft = 103,
  SlideRight = 104,
  Blinds = 105,
  Mosaic = 106,
  Open = 107,
  LeftHalfIn = 108,
};

// Where the text picture stands on the card: its top-left corner. 64 bits, so that a
// script's position plus an offset within the picture cannot overflow.
struct TPlace {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  bool operator==(const TPlace&) const = default;
};

// A rectangle of the text picture and the place on the target where it is drawn.
struct TPart {
  TRect Source;
  TPlace At;
  bool operator==(const TPart&) const = default;
};

// The parts of one step, in drawing order, empty ones included.
std::vector<TPart> TextParts(TTextEffect effect, TStep step, int spriteWidth, int spriteHeight, TPlace place,
                             const TTileOrder& order);

// Draws one step: every part that is not empty goes through work, resized to it, onto
// target.
void DrawTextStep(TTextEffect effect, TStep step, const TBitmap& sprite, TPlace place, TBitmap& work,
                  TCanvas& target, const TTileOrder& order);
