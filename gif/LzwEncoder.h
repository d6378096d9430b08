#pragma once
// LZW coding of GIF image data, free of files: palette indices in, codes and sub-blocks out.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gif/DynArrB.h"
#include "gif/GifDecl.h"

// How the string table is searched. Both find the same entry, so they write the same
// bytes: every (prefix, pixel) pair enters the table at most once between two clears.
enum class TCodeSearch {
  Linear,   // the table's own scan over the codes, through the pixel string buffer, packed
            // by TEncodedBytes: the steps as they are written out
  Indexed,  // one table indexed by prefix and pixel, the coder's state in locals
};

namespace lzw_detail {

class LinearSearch {
public:
  TCodeTable& Table() { return table_; }
  void Init(std::uint8_t width) { table_.Init(width); }
  void Add(std::uint16_t prefix, std::uint16_t pixel) { table_.Add(prefix, pixel); }
  void StartString(std::uint8_t pixel) {
    scratch_.Clear();
    scratch_.AddByte(pixel);
  }
  bool Extend(std::int32_t& current, std::uint8_t pixel) {
    scratch_.AddByte(pixel);
    std::int32_t found = 0;
    if (table_.Find(scratch_, current, found)) return true;
    scratch_.DeleteLast();
    return false;
  }

private:
  TCodeTable table_;
  TByteBuffer scratch_;
};

// The code of every (prefix, pixel) pair of the table, in one array indexed by both, so
// that a search is one load. Starting a new table drops exactly the pairs that the old
// one added instead of clearing the whole array.
class TPairIndex {
public:
  explicit TPairIndex(std::uint8_t codeSize)
      : codes_(std::make_unique<std::uint16_t[]>(std::size_t{TCodeTable::MaxCodes} << codeSize)),
        slots_(std::make_unique<std::uint32_t[]>(TCodeTable::MaxCodes)) {}

  // Pixel above code: prefixes are below 4096 whatever the code size.
  static std::uint32_t Slot(std::uint32_t prefix, std::uint32_t pixel) { return pixel << 12 | prefix; }

  // 0 when the pair is not in the table: codes with a string start above the end code.
  std::uint16_t At(std::uint32_t slot) const { return codes_[slot]; }
  std::uint16_t Find(std::uint32_t prefix, std::uint32_t pixel) const { return At(Slot(prefix, pixel)); }
  // code becomes the pair's code (also when it already was).
  void Set(std::uint32_t slot, std::uint16_t code) {
    codes_[slot] = code;
    slots_[code] = slot;
  }
  void Add(std::uint32_t prefix, std::uint32_t pixel, std::uint16_t code) { Set(Slot(prefix, pixel), code); }
  // Drops the pairs of the codes from first up to, not including, next.
  void Drop(std::uint32_t first, std::uint32_t next) {
    for (std::uint32_t code = first; code < next; ++code) codes_[slots_[code]] = 0;
  }

private:
  std::unique_ptr<std::uint16_t[]> codes_;
  std::unique_ptr<std::uint32_t[]> slots_;
};

// The encoder's steps, writing each code with the table's width at that moment into sink
// (anything with PutCode and Finish, as TEncodedBytes).
template <class Search, class Sink>
void Encode(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize, Search& search, Sink& sink) {
  const std::int32_t clear = 1 << codeSize;
  const std::int32_t endOfInformation = clear + 1;
  TCodeTable& table = search.Table();
  search.Init(static_cast<std::uint8_t>(codeSize + 1));
  sink.PutCode(clear, table.CodeWidth);
  if (count == 0) {
    // Nothing to encode: a decoder still needs the end code after the clear.
    sink.Finish(static_cast<std::uint16_t>(endOfInformation), table.CodeWidth);
    return;
  }
  assert(pixels[0] < clear && "palette index beyond the colour table");
  sink.PutCode(pixels[0], table.CodeWidth);
  std::int32_t previous = pixels[0];
  std::size_t k = 1;
  while (k < count) {
    const std::uint8_t first = pixels[k++];
    assert(first < clear && "palette index beyond the colour table");
    search.StartString(first);
    search.Add(static_cast<std::uint16_t>(previous), first);
    std::int32_t current = first;
    while (k < count && search.Extend(current, pixels[k])) ++k;
    sink.PutCode(current, table.CodeWidth);
    previous = current;
    if (table.Full && k < count) {
      sink.PutCode(clear, table.CodeWidth);
      search.Init(static_cast<std::uint8_t>(codeSize + 1));
      sink.PutCode(pixels[k], table.CodeWidth);
      previous = pixels[k++];
    }
  }
  sink.Finish(static_cast<std::uint16_t>(endOfInformation), table.CodeWidth);
}

// The same steps with a TPairIndex, one pixel at a time, the coder's state in locals and
// the codes packed by a bit writer that stores 8 bytes a code. Returns the data as
// sub-blocks.
std::unique_ptr<TByteBuffer> EncodeIndexed(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize);

}  // namespace lzw_detail

// The LZW data of an image whose palette indices, in coding order, are `pixels`; every
// index is below 2^codeSize. The chunks of the result are the data sub-blocks.
std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize,
                                       TCodeSearch search = TCodeSearch::Indexed);
