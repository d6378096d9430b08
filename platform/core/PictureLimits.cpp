/*
 * Checks declared picture dimensions against fixed bounds and words the refusal, building and
 * recognising the message from the same pieces so that the two stay in step.
 */
#include "platform/core/PictureLimits.h"

bool PictureSizeFits(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > MaxPictureSide || height > MaxPictureSide) return false;
  // Both sides are at most 65535 here, so the product cannot overflow; 8192 x 8192 is exactly 2^26
  // and still fits.
  return width * height <= MaxPicturePixels;
}

namespace {
const std::string kStart = "The picture size ";
std::string LimitText() {
  return " is beyond the limit of " + std::to_string(MaxPictureSide) + " pixels a side and " +
         std::to_string(MaxPicturePixels) + " pixels in all";
}
}  // namespace

std::string PictureSizeMessage(std::int64_t width, std::int64_t height) {
  return kStart + std::to_string(width) + " x " + std::to_string(height) + LimitText();
}

bool IsPictureSizeMessage(const std::string& message) {
  const std::string end = LimitText();
  // The size test comes first because the subtraction after it would wrap for a shorter message.
  return message.rfind(kStart, 0) == 0 && message.size() > end.size() &&
         message.compare(message.size() - end.size(), end.size(), end) == 0;
}
