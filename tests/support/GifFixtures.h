#pragma once
// GIF files made by the tests: hand-built byte streams, LZW codes packed by hand, files
// encoded and decoded by giflib (the reference), and rewrites of a file's image data.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/FileUtils.h"

// A GIF assembled block by block; every method appends and returns the builder.
class TGifBuilder {
public:
  TGifBuilder& Header(const std::string& version = "89a", const std::string& signature = "GIF");
  // Logical screen descriptor; a table of 2^((flags & 7) + 1) entries follows when bit 7 is set.
  TGifBuilder& Screen(std::uint16_t width, std::uint16_t height, std::uint8_t flags);
  // count entries, entry i = (i, 2i, 3i) modulo 256, so tables are told apart.
  TGifBuilder& Table(int count);
  TGifBuilder& Extension(std::uint8_t label, const std::string& fixed, const std::vector<std::string>& subBlocks);
  TGifBuilder& GraphicControl(std::uint8_t delayLow);
  TGifBuilder& Descriptor(std::uint16_t width, std::uint16_t height, std::uint8_t flags,
                          std::uint16_t left = 0, std::uint16_t top = 0);
  // Code size byte, data cut into sub-blocks of the given lengths (the last repeated),
  // then the terminating empty block.
  TGifBuilder& Data(std::uint8_t codeSize, const std::string& lzw, const std::vector<int>& lengths = {255});
  TGifBuilder& Trailer();
  TGifBuilder& Raw(const std::string& bytes);

  const std::string& Bytes() const { return bytes_; }

private:
  std::string bytes_;
};

// Codes of the given widths packed least significant bit first, as GIF LZW data lies.
std::string PackCodes(const std::vector<std::pair<int, int>>& codesAndWidths);

// Data sub-blocks of the given lengths (the last repeated) with the terminator.
std::string SubBlocks(const std::string& data, const std::vector<int>& lengths);

// Files in a private folder that goes with the object.
class TGifFolder {
public:
  TGifFolder() : folder_("gif-test-") {}
  std::string Write(const std::string& name, const std::string& bytes);
  std::string Path(const std::string& name) const { return folder_.Path() + name; }

private:
  TPrivateFolder folder_;
};

// One image for giflib to encode: palette indices row by row in picture order.
struct TGiflibImage {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 8;  // of its colour map
  bool Interlaced = false;
  bool LocalTable = false;
  std::vector<std::uint8_t> Pixels;
  std::vector<std::pair<int, std::string>> ExtensionsBefore;  // label, one sub-block
};

struct TGiflibFile {
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int GlobalBitsPerPixel = 8;
  std::vector<TGiflibImage> Images;
  std::vector<std::pair<int, std::string>> ExtensionsAtEnd;
};

// The file as giflib's encoder writes it (GIF89a).
std::string GiflibEncode(const TGiflibFile& file);

// What giflib's decoder makes of a file: each image's pixels in picture order, with the
// rows that it completed before it stopped.
struct TGiflibDecodedImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // rows giflib never completed stay 0
  std::vector<bool> RowDone;
};
struct TGiflibDecoded {
  bool Complete = false;  // false when giflib reported an error
  std::vector<TGiflibDecodedImage> Images;
};
TGiflibDecoded GiflibDecode(const std::string& bytes);

// Rewrites the LZW data of every image of a well-formed GIF: transform gets the image's
// number (from 0) and its data joined, and returns the new data, which is then cut into
// sub-blocks of the given lengths.
std::string RewriteImageData(const std::string& gif,
                             const std::function<std::string(int, const std::string&)>& transform,
                             const std::vector<int>& lengths);

// Smooth gradients with noise: a picture rather than a test pattern.
std::vector<std::uint8_t> PhotoLikePixels(int width, int height, int bitsPerPixel, unsigned seed);

// One giflib-encoded image of PhotoLikePixels, and the same with each pixel random.
TGiflibImage PhotoLikeImage(int width, int height, int bits, unsigned seed);
TGiflibImage NoiseImage(int width, int height, int bits, unsigned seed);
// A file of one image whose screen is the image's size and whose global table is its own.
TGiflibFile SingleImageFile(TGiflibImage image);
// Three images, tables local and global, extension blocks before, between and after.
TGiflibFile GiflibSeveralImages(int scale = 4);

// The corpus of files made by giflib's encoder: every depth plain and interlaced, one
// pixel, an interlaced column, a large picture, noise that refills the table, several images.
struct TNamedGif {
  std::string Name;
  std::string Bytes;
};
std::vector<TNamedGif> GiflibCorpus();
