#pragma once
// Loading a picture from a file as the class library does, its kind chosen by the file
// name's extension: ".bmp" a Windows bitmap, ".ico" an icon. Metafiles are not supported
// on this platform.
#include <memory>
#include <string>

#include "platform/core/Graphics.h"

// Raises EInvalidGraphic for a kind it does not know or a file it cannot decode, and
// EInOutError when the file cannot be read.
std::unique_ptr<TBitmap> LoadPictureFile(const std::string& fileName);
