#pragma once
// The picture transitions: each step draws the state of its counter value straight from
// the incoming picture into the card picture. Rectangles are in card coordinates whatever
// the incoming picture's size; what lies outside that picture reads as white.
#include <vector>

#include "platform/core/Graphics.h"
#include "player/TileOrder.h"
#include "player/TransitionMath.h"

// Effect codes 1 to 13 of the card script.
enum class TPictureEffect {
  ScrollDown = 1,
  ScrollUp = 2,
  ScrollLeft = 3,
  ScrollRight = 4,
  Blinds = 5,
  Mosaic = 6,
  OpenHorizontally = 7,
  CloseHorizontally = 8,
  OpenVertically = 9,
  CloseVertically = 10,
  Zoom = 11,
  Unfold = 12,
  Fade = 13,
};

// A rectangle copy from the incoming picture to the card picture, scaled when the two
// sizes differ.
struct TCopy {
  TRect Source;
  TRect Dest;
  bool operator==(const TCopy&) const = default;
};

struct TCardSize {
  int Width = 0;
  int Height = 0;
};

// The copies of one step, in drawing order. The fade copies nothing: it recolours pixels.
std::vector<TCopy> PictureCopies(TPictureEffect effect, TStep step, TCardSize card, const TTileOrder& order);

// Draws one step of the effect into the card picture.
void DrawPictureStep(TPictureEffect effect, TStep step, const TBitmap& newPicture, TBitmap& cardPicture,
                     TCardSize card, const TTileOrder& order);

// One channel of the fade: from white at the first step to v at the last.
std::uint8_t FadeChannel(std::uint8_t v, TStep step);

// The fade from white over the card: every pixel of the card picture becomes its faded
// counterpart of the incoming picture.
void DrawFadeStep(TStep step, const TBitmap& newPicture, TBitmap& cardPicture, TCardSize card);
