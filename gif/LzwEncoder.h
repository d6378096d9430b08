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

  // 0 when the pair is not in the table: codes with a string start above the end code.
  std::uint16_t Find(std::uint32_t prefix, std::uint32_t pixel) const { return codes_[Slot(prefix, pixel)]; }
  void Add(std::uint32_t prefix, std::uint32_t pixel, std::uint16_t code) {
    slots_[code] = Slot(prefix, pixel);
    codes_[slots_[code]] = code;
  }
  // Drops the pairs of the codes from first up to, not including, next.
  void Drop(std::uint32_t first, std::uint32_t next) {
    for (std::uint32_t code = first; code < next; ++code) codes_[slots_[code]] = 0;
  }

private:
  // Pixel above code: prefixes are below 4096 whatever the code size.
  std::uint32_t Slot(std::uint32_t prefix, std::uint32_t pixel) const { return pixel << 12 | prefix; }

  std::unique_ptr<std::uint16_t[]> codes_;
  std::unique_ptr<std::uint32_t[]> slots_;
};

// Packs codes as TEncodedBytes does, into the same sub-blocks, without a string operation
// per byte: bytes gather in a block of 255 that goes to the buffer whole. The block lies
// apart from the packer's counters, so that its stores do not force them to memory.
class TSubBlockPacker {
public:
  explicit TSubBlockPacker(TByteBuffer& buffer)
      : buffer_(&buffer), block_(std::make_unique<char[]>(TByteBuffer::MaxChunk)) {}

  void PutCode(std::int32_t code, std::uint8_t width) {
    pending_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      PutByte(static_cast<std::uint8_t>(pending_));
      pending_ >>= 8;
      count_ -= 8;
    }
  }
  // The last code, the pending bits padded with zeros, and the last sub-block.
  void Finish(std::uint16_t code, std::uint8_t width);

private:
  void PutByte(std::uint8_t value) {
    if (length_ == TByteBuffer::MaxChunk) {
      buffer_->AddChunk(std::string(block_.get(), TByteBuffer::MaxChunk));
      length_ = 0;
    }
    block_[length_++] = static_cast<char>(value);
  }

  TByteBuffer* buffer_;
  std::unique_ptr<char[]> block_;
  std::uint64_t pending_ = 0;
  unsigned count_ = 0;
  int length_ = 0;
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

// The same steps with a TPairIndex, and the table's counters, the string in hand and the
// sink in locals. The sink comes by value and goes back to the caller.
template <class Sink>
Sink EncodeIndexed(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize, Sink sink) {
  const std::int32_t clear = 1 << codeSize;
  const std::int32_t endOfInformation = clear + 1;
  const std::int32_t firstFree = clear + 2;
  std::int32_t next = firstFree;
  std::uint8_t width = static_cast<std::uint8_t>(codeSize + 1);
  TPairIndex index(codeSize);
  sink.PutCode(clear, width);
  if (count == 0) {
    sink.Finish(static_cast<std::uint16_t>(endOfInformation), width);
    return sink;
  }
  assert(pixels[0] < clear && "palette index beyond the colour table");
  sink.PutCode(pixels[0], width);
  std::int32_t previous = pixels[0];
  std::size_t k = 1;
  while (k < count) {
    const std::uint8_t first = pixels[k++];
    assert(first < clear && "palette index beyond the colour table");
    // TCodeTable.Add: the pair takes the next code; a full table keeps its width.
    index.Add(static_cast<std::uint32_t>(previous), first, static_cast<std::uint16_t>(next));
    const bool full = ++next == TCodeTable::MaxCodes;
    if (!full && (1 << width) < next) ++width;
    std::int32_t current = first;
    while (k < count) {
      const std::uint16_t code = index.Find(static_cast<std::uint32_t>(current), pixels[k]);
      if (code == 0) break;
      current = code;
      ++k;
    }
    sink.PutCode(current, width);
    previous = current;
    if (full && k < count) {
      sink.PutCode(clear, width);
      index.Drop(static_cast<std::uint32_t>(firstFree), static_cast<std::uint32_t>(next));
      next = firstFree;
      width = static_cast<std::uint8_t>(codeSize + 1);
      sink.PutCode(pixels[k], width);
      previous = pixels[k++];
    }
  }
  sink.Finish(static_cast<std::uint16_t>(endOfInformation), width);
  return sink;
}

}  // namespace lzw_detail

// The LZW data of an image whose palette indices, in coding order, are `pixels`; every
// index is below 2^codeSize. The chunks of the result are the data sub-blocks.
std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize,
                                       TCodeSearch search = TCodeSearch::Indexed);
