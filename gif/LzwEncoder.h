#pragma once
// LZW coding of GIF image data, free of files: palette indices in, codes and sub-blocks out.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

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

// The same steps with the pairs of the table in one array indexed by prefix and pixel,
// the coder's state in locals and the codes packed by a bit writer. Returns the data as
// sub-blocks.
std::unique_ptr<TByteBuffer> EncodeIndexed(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize);

}  // namespace lzw_detail

// The LZW data of an image whose palette indices, in coding order, are `pixels`; every
// index is below 2^codeSize. The chunks of the result are the data sub-blocks.
std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize,
                                       TCodeSearch search = TCodeSearch::Indexed);
