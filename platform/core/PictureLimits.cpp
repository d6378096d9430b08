#include "platform/core/PictureLimits.h"

bool PictureSizeFits(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > MaxPictureSide || height > MaxPictureSide) return false;
  return width * height <= MaxPicturePixels;
}

std::string PictureSizeMessage(std::int64_t width, std::int64_t height) {
  return "The picture size " + std::to_string(width) + " x " + std::to_string(height) +
         " is beyond the limit of " + std::to_string(MaxPictureSide) + " pixels a side and " +
         std::to_string(MaxPicturePixels) + " pixels in all";
}
