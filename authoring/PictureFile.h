#pragma once
// Loading a picture file as every window of the program does: a name whose last
// character is "f" or "F" is read as a GIF (its first image), any other through the
// picture loader (a Windows bitmap).
#include <memory>
#include <string>

#include "platform/core/Graphics.h"

namespace authoring {

bool IsGifName(const std::string& path);

// Raises the GIF library's exceptions, EInvalidGraphic or EInOutError.
std::unique_ptr<TBitmap> LoadPicture(const std::string& path);

}  // namespace authoring
