// The giflib-made corpus of the reader tests, and a hand-built file with one extension of
// each kind and an unknown one, so that every block of the format is there to mutate.
#include <cctype>

#include "seeds/Seeds.h"
#include "support/GifFixtures.h"

namespace {

std::string FileName(const std::string& name) {
  std::string file;
  for (const char c : name) file.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return file + ".gif";
}

std::string EveryBlock() {
  TGifBuilder b;
  b.Header("89a").Screen(3, 2, 0x81).Table(4);
  b.Extension(0xFF, "\x0BNETSCAPE2.0", {std::string("\x01\x00\x00", 3)});
  b.Extension(0x01, "\x0C" "abcdefghijkl", {"text"});
  b.Extension(0xFE, "", {"comment"});
  b.Extension(0x99, "", {"unknown"});
  b.GraphicControl(10);
  // Code size 2, interlaced 3 x 2: Clear, 1, 6 = (1, 1), 2, then 4-bit codes 3, 3, end.
  b.Descriptor(3, 2, 0x40).Data(2, PackCodes({{4, 3}, {1, 3}, {6, 3}, {2, 3}, {3, 4}, {3, 4}, {5, 4}}));
  return b.Trailer().Bytes();
}

}  // namespace

std::vector<TSeed> GifSeeds() {
  std::vector<TSeed> seeds;
  for (const TNamedGif& gif : GiflibCorpus()) seeds.push_back({FileName(gif.Name), gif.Bytes});
  seeds.push_back({"every_block.gif", EveryBlock()});
  return seeds;
}
