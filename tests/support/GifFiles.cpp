/*
 * Produces two kinds of picture file in memory from a function that is asked for each pixel. The
 * GIF goes through giflib, whose output callback appends to a string; the bitmap is written field
 * by field, with its sizes worked out beforehand. Both take the lowest byte of a TColor as red,
 * the next as green and the third as blue.
 */
#include "support/GifFiles.h"

#include <gif_lib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

// giflib writes through this callback into a string.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
  // giflib takes a count other than the one it asked for as a write error.
  return count;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int size) {
  // Lowest byte first: 54 in 4 bytes becomes 36 00 00 00 in hex.
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

}  // namespace

std::string GifBytes(int width, int height, const std::vector<TColor>& colors,
                     const std::function<int(int x, int y)>& index) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &error);
  if (gif == nullptr) throw std::runtime_error("giflib cannot start a file");
  // giflib makes a map only for a power of two entries. The pointer frees it on every way out,
  // including the throw below.
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
      GifMakeMapObject(static_cast<int>(colors.size()), nullptr), GifFreeMapObject);
  for (std::size_t i = 0; i < colors.size(); ++i)
    map->Colors[i] = GifColorType{static_cast<GifByteType>(colors[i] & 0xFF), static_cast<GifByteType>((colors[i] >> 8) & 0xFF),
                                  static_cast<GifByteType>((colors[i] >> 16) & 0xFF)};
  // The first failure stops the chain and the row loop, and ok carries it to the end.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(index(x, y));
    ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  // The close stands before && so that it runs, and releases gif, even after an earlier failure.
  ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  if (!ok) throw std::runtime_error("giflib cannot write the image");
  return out;
}

std::string BmpBytes(int width, int height, const std::function<TColor(int x, int y)>& color) {
  // Rows are padded to a multiple of 4 bytes: width 3 needs 9 and takes 12, width 4 needs 12 and
  // stays at 12.
  const int rowSize = (width * 3 + 3) / 4 * 4;
  const auto imageSize = static_cast<std::uint32_t>(rowSize * height);
  std::string out = "BM";
  PutLittleEndian(out, 54 + imageSize, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);  // pixels follow the two headers
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(height), 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  PutLittleEndian(out, 0, 4);  // no compression
  PutLittleEndian(out, imageSize, 4);
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  // The positive height in the header announces this row order.
  for (int y = height - 1; y >= 0; --y) {  // bottom-up
    std::string row;
    for (int x = 0; x < width; ++x) {
      const TColor c = color(x, y);
      // Blue goes first, so the colour 0x0000FF (red) is stored as 00 00 FF.
      row.push_back(static_cast<char>((c >> 16) & 0xFF));
      row.push_back(static_cast<char>((c >> 8) & 0xFF));
      row.push_back(static_cast<char>(c & 0xFF));
    }
    row.resize(static_cast<std::size_t>(rowSize), '\0');
    out += row;
  }
  return out;
}
