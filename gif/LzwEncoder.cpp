#include "gif/LzwEncoder.h"

#include <algorithm>

namespace lzw_detail {

void HashedSearch::Init(std::uint8_t width) {
  table_.Init(width);
  std::fill(slots_.begin(), slots_.end(), 0);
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
