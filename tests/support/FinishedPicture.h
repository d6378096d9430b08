#pragma once
// The one hook of the player's test build (model_hooked): when the variable names a
// file, a card writes its final picture there, so that the end-to-end tests can compare
// what it played. The shipped player has no such hook.
#include <string>

#include "platform/core/Graphics.h"

class TForm1;

inline constexpr const char* FinishedPictureVariable = "ZANDREL_FINISHED_PICTURE";

// Writes the picture to path as a binary PPM (P6), whole or not at all: a failure
// leaves nothing.
void SavePpm(const TBitmap& picture, const std::string& path);

// From now on, once the card's script has ended and no effect runs any more, the card
// picture is written to path, once. It looks after each tick of the card's two timers,
// the only handlers that draw the card or end its script.
void WatchFinishedPicture(TForm1& form, const std::string& path);
