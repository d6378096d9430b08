#pragma once
// LZW coding of GIF image data, free of files: palette indices in, codes and sub-blocks out.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/DynArrB.h"
#include "gif/GifDecl.h"

// How the string table is searched. Both find the same entry, so they write the same
// bytes: every (prefix, pixel) pair enters the table at most once between two clears.
enum class TCodeSearch {
  Linear,  // the table's own scan over the codes, through the pixel string buffer
  Hashed,  // a hash of prefix and pixel beside the table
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

class HashedSearch {
public:
  HashedSearch() : slots_(SlotCount, 0) {}
  TCodeTable& Table() { return table_; }
  void Init(std::uint8_t width);
  void Add(std::uint16_t prefix, std::uint16_t pixel) {
    const std::uint32_t code = table_.NextCode;
    table_.Add(prefix, pixel);
    const std::uint32_t key = Key(prefix, pixel);
    std::uint32_t i = Home(key);
    while (slots_[i] != 0) i = (i + 1) & (SlotCount - 1);
    slots_[i] = key << CodeBits | code;
  }
  void StartString(std::uint8_t) {}
  bool Extend(std::int32_t& current, std::uint8_t pixel) {
    const std::uint32_t key = Key(static_cast<std::uint32_t>(current), pixel);
    for (std::uint32_t i = Home(key); slots_[i] != 0; i = (i + 1) & (SlotCount - 1)) {
      if (slots_[i] >> CodeBits == key) {
        current = static_cast<std::int32_t>(slots_[i] & ((1u << CodeBits) - 1));
        return true;
      }
    }
    return false;
  }

private:
  // Four times the codes a table can hold keeps the probe runs short.
  static constexpr std::uint32_t SlotBits = 14;
  static constexpr std::uint32_t SlotCount = 1u << SlotBits;
  // A slot holds prefix, pixel and code in one word; stored codes start above the end
  // code, so 0 marks a free slot.
  static constexpr std::uint32_t CodeBits = 12;
  static std::uint32_t Key(std::uint32_t prefix, std::uint32_t pixel) { return prefix << 8 | pixel; }
  static std::uint32_t Home(std::uint32_t key) { return (key * 2654435761u) >> (32 - SlotBits); }

  TCodeTable table_;
  std::vector<std::uint32_t> slots_;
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

}  // namespace lzw_detail

// The LZW data of an image whose palette indices, in coding order, are `pixels`; every
// index is below 2^codeSize. The chunks of the result are the data sub-blocks.
std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize,
                                       TCodeSearch search = TCodeSearch::Hashed);
