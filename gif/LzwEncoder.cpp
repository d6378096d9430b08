#include "gif/LzwEncoder.h"

#include <algorithm>

namespace lzw_detail {

void HashedSearch::Init(std::uint8_t width) {
  table_.Init(width);
  if (++stamp_ == 0) {  // after four billion tables the stamps start over
    std::fill(slots_.begin(), slots_.end(), Slot{});
    stamp_ = 1;
  }
}

void HashedSearch::Add(std::uint16_t prefix, std::uint16_t pixel) {
  const std::uint16_t code = table_.NextCode;
  table_.Add(prefix, pixel);
  const std::uint32_t key = Key(prefix, pixel);
  std::uint32_t i = Home(key);
  while (slots_[i].stamp == stamp_) i = (i + 1) & (SlotCount - 1);
  slots_[i] = Slot{stamp_, key, code};
}

bool HashedSearch::Extend(std::int32_t& current, std::uint8_t pixel) {
  const std::uint32_t key = Key(static_cast<std::uint32_t>(current), pixel);
  for (std::uint32_t i = Home(key); slots_[i].stamp == stamp_; i = (i + 1) & (SlotCount - 1)) {
    if (slots_[i].key == key) {
      current = slots_[i].code;
      return true;
    }
  }
  return false;
}

}  // namespace lzw_detail

namespace {

template <class Search>
std::unique_ptr<TByteBuffer> EncodeWith(const TBigByteArray& pixels, std::uint8_t codeSize) {
  // The tables are large; keep them off the stack.
  auto search = std::make_unique<Search>();
  TEncodedBytes packer;
  lzw_detail::Encode(pixels.Memory(), static_cast<std::size_t>(pixels.Size()), codeSize, *search, packer);
  return std::move(packer.Buffer);
}

}  // namespace

std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize, TCodeSearch search) {
  switch (search) {
    case TCodeSearch::Linear: return EncodeWith<lzw_detail::LinearSearch>(pixels, codeSize);
    case TCodeSearch::Hashed: return EncodeWith<lzw_detail::HashedSearch>(pixels, codeSize);
  }
  return nullptr;
}
