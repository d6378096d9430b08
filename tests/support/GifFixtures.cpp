/*
 * Makes GIF files in two ways: TGifBuilder strings raw blocks together without checking them, so
 * malformed streams are possible too, while GiflibEncode has giflib write a described file.
 * GiflibDecode reads a file back through giflib as far as it gets, and RewriteImageData swaps the
 * compressed data inside a finished file. The picture makers at the end feed the encoder with
 * pixels that depend only on their arguments, and GiflibCorpus gathers the results under names.
 */
#include "support/GifFixtures.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include <gif_lib.h>

#include "platform/core/FileIO.h"

namespace {

// Low byte first, as GIF stores its words: 300 becomes 2C 01 in hex.
void AddWord(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}

// Gives the picture rows in the order in which the file stores them, for the encoder and the
// decoder alike. Interlaced rows come in four passes: for height 10 these are 0 8, then 4, then 2
// 6, then 1 3 5 7 9. A pass that starts beyond the height adds nothing, so a height of 1 gives
// just row 0.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int starts[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = starts[pass]; y < height; y += steps[pass]) rows.push_back(y);
  }
  return rows;
}

// The shift moves red alone, which tells a local table from the global one. Values wrap at 256:
// entry 100 with shift 7 is (107, 200, 44). The caller frees the map.
ColorMapObject* MakeMap(int bitsPerPixel, int shift) {
  const int count = 1 << bitsPerPixel;
  std::vector<GifColorType> colors(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(i + shift), static_cast<GifByteType>(2 * i),
                                           static_cast<GifByteType>(3 * i)};
  }
  return GifMakeMapObject(count, colors.data());
}

int WriteToString(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
  return length;
}

// Does not own the string, which must outlive the decoding. Position never passes the string's
// size, so the subtraction in ReadFromString cannot wrap.
struct TReadCursor {
  const std::string* Bytes;
  std::size_t Position;
};

int ReadFromString(GifFileType* gif, GifByteType* bytes, int length) {
  auto* cursor = static_cast<TReadCursor*>(gif->UserData);
  // Near the end fewer bytes are returned than asked for, which giflib treats as a read failure; a
  // cut-off file therefore stops the decoder instead of running past the string.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), cursor->Bytes->size() - cursor->Position);
  std::copy_n(cursor->Bytes->data() + cursor->Position, n, reinterpret_cast<char*>(bytes));
  cursor->Position += n;
  return static_cast<int>(n);
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("giflib failed: ") + what);
}

void PutExtensions(GifFileType* gif, const std::vector<std::pair<int, std::string>>& extensions) {
  // Each pair becomes a complete extension with one sub-block, so data must fit the 255 bytes that
  // a length byte can express.
  for (const auto& [label, data] : extensions) {
    Check(EGifPutExtension(gif, label, static_cast<int>(data.size()), data.data()), "extension");
  }
}

}  // namespace

TGifBuilder& TGifBuilder::Header(const std::string& version, const std::string& signature) {
  // The signature precedes the version in the file, although the parameters come the other way
  // round.
  bytes_ += signature + version;
  return *this;
}

TGifBuilder& TGifBuilder::Screen(std::uint16_t width, std::uint16_t height, std::uint8_t flags) {
  AddWord(bytes_, width);
  AddWord(bytes_, height);
  bytes_.push_back(static_cast<char>(flags));
  // Background colour index and pixel aspect ratio, both zero. When flags announces a table, the
  // caller has to add it with Table and a matching count.
  bytes_ += std::string(2, '\0');
  return *this;
}

TGifBuilder& TGifBuilder::Table(int count) {
  for (int i = 0; i < count; ++i) {
    bytes_.push_back(static_cast<char>(i));
    bytes_.push_back(static_cast<char>(2 * i));
    bytes_.push_back(static_cast<char>(3 * i));
  }
  return *this;
}

TGifBuilder& TGifBuilder::Extension(std::uint8_t label, const std::string& fixed,
                                    const std::vector<std::string>& subBlocks) {
  bytes_.push_back('\x21');
  bytes_.push_back(static_cast<char>(label));
  // fixed goes in as it is, so a block that needs a size byte must carry it in fixed. The blocks
  // after it get theirs here, which limits them to 255 bytes; an empty one would read as the
  // terminator.
  bytes_ += fixed;
  for (const std::string& block : subBlocks) {
    bytes_.push_back(static_cast<char>(block.size()));
    bytes_ += block;
  }
  bytes_.push_back('\0');
  return *this;
}

TGifBuilder& TGifBuilder::GraphicControl(std::uint8_t delayLow) {
  // The lengths are given because the literals contain zero bytes, at which a plain conversion
  // would stop.
  bytes_ += std::string("\x21\xF9\x04\x00", 4);
  bytes_.push_back(static_cast<char>(delayLow));
  bytes_ += std::string("\x00\x00\x00", 3);
  return *this;
}

TGifBuilder& TGifBuilder::Descriptor(std::uint16_t width, std::uint16_t height, std::uint8_t flags,
                                     std::uint16_t left, std::uint16_t top) {
  bytes_.push_back('\x2C');
  // The position comes before the size in the file, unlike in the parameter list.
  AddWord(bytes_, left);
  AddWord(bytes_, top);
  AddWord(bytes_, width);
  AddWord(bytes_, height);
  bytes_.push_back(static_cast<char>(flags));
  return *this;
}

TGifBuilder& TGifBuilder::Data(std::uint8_t codeSize, const std::string& lzw, const std::vector<int>& lengths) {
  bytes_.push_back(static_cast<char>(codeSize));
  bytes_ += SubBlocks(lzw, lengths);
  return *this;
}

TGifBuilder& TGifBuilder::Trailer() {
  bytes_.push_back('\x3B');
  return *this;
}

TGifBuilder& TGifBuilder::Raw(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}

// Each code is placed above the bits still pending, and whole bytes leave from the bottom. Codes
// 4, 1 and 5, each 3 bits wide, give 4 + 8 + 320 = 332, or 14C in hex, so the bytes are 4C and 01.
// A code must fit its width, or its upper bits would mix with the next code.
std::string PackCodes(const std::vector<std::pair<int, int>>& codesAndWidths) {
  std::string out;
  std::uint32_t pending = 0;
  int bits = 0;
  for (const auto& [code, width] : codesAndWidths) {
    pending |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    for (; bits >= 8; bits -= 8, pending >>= 8) out.push_back(static_cast<char>(pending & 0xFF));
  }
  // The last byte is filled up with zero bits.
  if (bits > 0) out.push_back(static_cast<char>(pending & 0xFF));
  return out;
}

std::string SubBlocks(const std::string& data, const std::vector<int>& lengths) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t i = 0; pos < data.size(); ++i) {
    // Ten bytes with lengths {3, 4} are cut into 3, 4 and 3. The list must not be empty, and
    // lengths must lie between 1 and 255: a repeated 0 would never advance pos, and more would not
    // fit the length byte. Empty data yields the terminator alone.
    const int wanted = lengths[std::min(i, lengths.size() - 1)];
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(wanted), data.size() - pos);
    out.push_back(static_cast<char>(n));
    out += data.substr(pos, n);
    pos += n;
  }
  out.push_back('\0');
  return out;
}

std::string TGifFolder::Write(const std::string& name, const std::string& bytes) {
  WriteWholeFile(Path(name), bytes);
  return Path(name);
}

std::string GiflibEncode(const TGiflibFile& file) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  if (!gif) throw std::runtime_error("giflib: EGifOpen failed");
  // Must precede the screen descriptor, because giflib writes the version along with it.
  EGifSetGifVersion(gif, true);
  ColorMapObject* global = MakeMap(file.GlobalBitsPerPixel, 0);
  Check(EGifPutScreenDesc(gif, file.ScreenWidth, file.ScreenHeight, 8, 0, global), "screen");
  // giflib keeps its own copy of the map, so this one can go at once; the same holds for local
  // maps.
  GifFreeMapObject(global);
  for (const TGiflibImage& image : file.Images) {
    PutExtensions(gif, image.ExtensionsBefore);
    ColorMapObject* local = image.LocalTable ? MakeMap(image.BitsPerPixel, 7) : nullptr;
    Check(EGifPutImageDesc(gif, 0, 0, image.Width, image.Height, image.Interlaced, local), "image");
    if (local) GifFreeMapObject(local);
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    // giflib only marks the image as interlaced and takes lines as they come, so they must be
    // handed over in stored order. Pixels stays in picture order and needs Width * Height entries.
    for (int y : RowOrder(image.Height, image.Interlaced)) {
      std::copy_n(image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width, image.Width, line.begin());
      Check(EGifPutLine(gif, line.data(), image.Width), "line");
    }
  }
  PutExtensions(gif, file.ExtensionsAtEnd);
  Check(EGifCloseFile(gif, &error), "close");
  return out;
}

// Any error ends the loop and leaves what was decoded so far; Complete is set only when the
// terminator is reached. A file that giflib cannot even open gives no images.
TGiflibDecoded GiflibDecode(const std::string& bytes) {
  TGiflibDecoded result;
  TReadCursor cursor{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&cursor, ReadFromString, &error);
  if (!gif) return result;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) break;
    if (type == TERMINATE_RECORD_TYPE) {
      result.Complete = true;
      break;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
      // Extension contents are skipped, but each sub-block must be read to reach the next record;
      // a null block marks the end.
      bool ok = true;
      while (block && ok) ok = DGifGetExtensionNext(gif, &block) == GIF_OK;
      if (!ok) break;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
    // The image joins the result before its rows are read, so a partly decoded one is kept.
    TGiflibDecodedImage& image = result.Images.emplace_back();
    image.Width = gif->Image.Width;
    image.Height = gif->Image.Height;
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height), 0);
    image.RowDone.assign(static_cast<std::size_t>(image.Height), false);
    bool ok = true;
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.Width));
    for (int y : RowOrder(image.Height, gif->Image.Interlace)) {
      // The failed row keeps its zeros and its false mark, since line is copied only after
      // success.
      if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) {
        ok = false;
        break;
      }
      std::copy(line.begin(), line.end(), image.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.Width);
      image.RowDone[static_cast<std::size_t>(y)] = true;
    }
    if (!ok) break;
  }
  DGifCloseFile(gif, &error);
  return result;
}

std::string RewriteImageData(const std::string& gif,
                             const std::function<std::string(int, const std::string&)>& transform,
                             const std::vector<int>& lengths) {
  // at() throws when a block runs past the end of the string.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(gif.at(i)); };
  // Bytes in a colour table, 0 without one: flags 0x87 gives 3 << 8 = 768, which is 256 entries of
  // 3 bytes.
  auto tableSize = [](std::uint8_t flags) { return (flags & 0x80) ? std::size_t{3} << ((flags & 7) + 1) : 0; };
  // The header takes 6 bytes and the screen descriptor 7; byte 10 holds the screen's flags.
  std::size_t pos = 13 + tableSize(byte(10));
  std::string out = gif.substr(0, pos);
  // Copies sub-blocks up to and including the terminator; returns their bytes joined.
  auto readBlocks = [&](std::string* copy) {
    std::string joined;
    for (std::uint8_t n = byte(pos); n != 0; n = byte(pos)) {
      if (copy) *copy += gif.substr(pos, n + 1u);
      joined += gif.substr(pos + 1, n);
      pos += n + 1u;
    }
    if (copy) copy->push_back('\0');
    ++pos;
    return joined;
  };
  for (int image = 0;;) {
    const std::uint8_t introducer = byte(pos);
    if (introducer == 0x21) {
      out += gif.substr(pos, 2);
      pos += 2;
      readBlocks(&out);
    } else if (introducer == 0x2C) {
      // Byte 9 of the descriptor holds its flags. An image with a local table of 8 entries has a
      // head of 10 + 24 + 1 = 35 bytes.
      const std::size_t head = 10 + tableSize(byte(pos + 9)) + 1;  // descriptor, table, code size
      out += gif.substr(pos, head);
      pos += head;
      // The code size byte was copied unchanged above, so the new data must suit it.
      out += SubBlocks(transform(image++, readBlocks(nullptr)), lengths);
    } else {
      // The trailer, or any byte that starts neither block kind, ends the walk, and the rest is
      // copied as it stands.
      out += gif.substr(pos);
      return out;
    }
  }
}

std::vector<std::uint8_t> PhotoLikePixels(int width, int height, int bitsPerPixel, unsigned seed) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  unsigned state = seed;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A generator of its own, with unsigned wraparound, makes the noise repeatable for a seed.
      // The noise runs from -8 to 8.
      state = state * 1103515245u + 12345u;
      const int noise = static_cast<int>((state >> 16) % 17) - 8;
      const double shade = 96 + 64 * std::sin(x / 97.0) * std::cos(y / 61.0) + 80.0 * x / width + 40.0 * y / height;
      // shade alone can near 280, hence the clamp. The shift below keeps the top bits, so an index
      // stays under 2^bitsPerPixel: 200 at 3 bits becomes 200 >> 5 = 6.
      const int v = std::clamp(static_cast<int>(shade) + noise, 0, 255);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(v >> (8 - bitsPerPixel));
    }
  }
  return pixels;
}

TGiflibImage PhotoLikeImage(int width, int height, int bits, unsigned seed) {
  TGiflibImage image;
  image.Width = width;
  image.Height = height;
  image.BitsPerPixel = bits;
  image.Pixels = PhotoLikePixels(width, height, bits, seed);
  return image;
}

TGiflibImage NoiseImage(int width, int height, int bits, unsigned seed) {
  TGiflibImage image = PhotoLikeImage(width, height, bits, seed);
  std::mt19937 random(seed);
  // The standard fixes the output of mt19937 but not that of its distributions, so the remainder
  // is taken directly.
  for (auto& p : image.Pixels) p = static_cast<std::uint8_t>(random() % (1u << bits));
  return image;
}

TGiflibFile SingleImageFile(TGiflibImage image) {
  TGiflibFile file;
  // The sizes are read before the image is moved away.
  file.ScreenWidth = image.Width;
  file.ScreenHeight = image.Height;
  file.GlobalBitsPerPixel = image.BitsPerPixel;
  file.Images.push_back(std::move(image));
  return file;
}

TGiflibFile GiflibSeveralImages(int scale) {
  TGiflibFile file;
  file.ScreenWidth = 15 * scale;
  file.ScreenHeight = 10 * scale;
  file.GlobalBitsPerPixel = 8;
  TGiflibImage first = PhotoLikeImage(15 * scale, 10 * scale, 8, 1);
  first.ExtensionsBefore = {{0xFE, "made by a test"}, {0xFF, "ANIMEXTS1.0"}, {0xF9, std::string("\x04\x0A\x00\x00", 4)}};
  // The later images keep their size whatever the scale; from scale 3 up both fit on the screen.
  TGiflibImage second = PhotoLikeImage(21, 13, 3, 2);
  second.LocalTable = true;
  second.Interlaced = true;
  second.ExtensionsBefore = {{0xF9, std::string("\x00\x05\x00\x01", 4)}};
  TGiflibImage third = NoiseImage(9, 30, 5, 3);
  third.LocalTable = true;
  third.ExtensionsBefore = {{0x01, std::string(12, '\x01')}};
  file.Images = {first, second, third};
  file.ExtensionsAtEnd = {{0xFE, "the end"}};
  return file;
}

std::vector<TNamedGif> GiflibCorpus() {
  std::vector<TNamedGif> corpus;
  for (int bits = 1; bits <= 8; ++bits) {
    // Eight depths in two row orders make 16 files, each 37 x 23.
    for (bool interlaced : {false, true}) {
      TGiflibImage image = PhotoLikeImage(37, 23, bits, static_cast<unsigned>(bits));
      image.Interlaced = interlaced;
      corpus.push_back({"bits " + std::to_string(bits) + (interlaced ? " interlaced" : ""), GiflibEncode(SingleImageFile(image))});
    }
  }
  corpus.push_back({"one pixel", GiflibEncode(SingleImageFile(PhotoLikeImage(1, 1, 1, 4)))});
  // Ten rows are enough for all four interlace passes to hold at least one.
  TGiflibImage column = PhotoLikeImage(1, 10, 4, 5);
  column.Interlaced = true;
  corpus.push_back({"interlaced column", GiflibEncode(SingleImageFile(column))});
  corpus.push_back({"large picture", GiflibEncode(SingleImageFile(PhotoLikeImage(200, 150, 8, 6)))});
  // Random 8-bit pixels offer LZW few repeats, so its code table grows by an entry for nearly
  // every pixel.
  corpus.push_back({"noise, table refills", GiflibEncode(SingleImageFile(NoiseImage(64, 64, 8, 7)))});
  corpus.push_back({"several images", GiflibEncode(GiflibSeveralImages())});
  return corpus;
}

