// Every uncompressed layout of the reader tests, and small RLE8 and RLE4 images with
// runs, literals, a delta and line ends.
#include "seeds/Seeds.h"
#include "support/BmpFixtures.h"

namespace {

std::string AsString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Bits, size, compression and header size all go into the name, because two layouts with the same
// name would share one file in the seed folder.
std::string LayoutName(const TBmpLayout& l) {
  return std::to_string(l.bits) + "bit_" + std::to_string(l.width) + "x" + std::to_string(l.height) + "_c" +
         std::to_string(l.compression) + "_h" + std::to_string(l.headerSize) + ".bmp";
}

}  // namespace

std::vector<TSeed> BmpSeeds() {
  // The fixed seed gives the same files on every run. One generator serves all the images in turn,
  // so a layout added earlier changes the random bytes of those after it.
  std::mt19937 rng(11);
  std::vector<TSeed> seeds;
  for (const TBmpLayout& l : UncompressedBmpLayouts()) {
    const std::vector<TColor> palette = l.bits <= 8 ? RandomPalette(1 << l.bits, rng) : std::vector<TColor>{};
    seeds.push_back({LayoutName(l), AsString(MakeBmp(l, palette, RandomRows(l, rng)))});
  }
  // Three 7s, the literals 1, 2, 3 with a pad byte, end of line, a delta of 2 right and 1 up, two
  // 9s, end of bitmap.
  const std::vector<std::uint8_t> rle8 = {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 2, 1, 2, 9, 0, 1};
  seeds.push_back({"rle8.bmp", AsString(MakeBmp({8, 6, 3, 1}, RandomPalette(16, rng), rle8))});
  // Literals are padded to an even byte count: three pixels fill two bytes, five fill three and
  // need the extra 0x00.
  const std::vector<std::uint8_t> rle4 = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 5, 0xAB, 0xCD, 0xE0, 0x00, 0, 1};
  seeds.push_back({"rle4.bmp", AsString(MakeBmp({4, 7, 2, 2}, RandomPalette(16, rng), rle4))});
  return seeds;
}
