#pragma once
// One bound for every size that a file or a card script declares, checked before anything
// is allocated for it. No real picture or screen reaches it: a side of at most 65535
// pixels (what a GIF can hold) and at most 2^26 pixels in all (a 24-bit bitmap of 256 MiB).
#include <cstdint>
#include <string>

constexpr std::int64_t MaxPictureSide = 65535;
constexpr std::int64_t MaxPicturePixels = std::int64_t{1} << 26;

// True when width x height lies within the bound (both 0 or more).
bool PictureSizeFits(std::int64_t width, std::int64_t height);

// "The picture size W x H is beyond the limit of 65535 pixels a side and 67108864 pixels
// in all"; each caller raises it with its own exception class.
std::string PictureSizeMessage(std::int64_t width, std::int64_t height);
// True for a message that PictureSizeMessage made, whichever class carried it.
bool IsPictureSizeMessage(const std::string& message);
