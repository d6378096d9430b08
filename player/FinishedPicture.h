#pragma once
// The end-to-end tests read a card's final picture from a file that they name in the
// environment; a card played by its recipient never has the variable set.
#include "platform/core/Graphics.h"

inline constexpr const char* FinishedPictureVariable = "ZANDREL_FINISHED_PICTURE";

// When the variable names a file, writes the picture there as a binary PPM (P6), whole
// or not at all. The player reports no file error, so a failure leaves nothing.
void SaveFinishedPicture(const TBitmap& picture);
