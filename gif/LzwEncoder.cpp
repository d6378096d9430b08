#include "gif/LzwEncoder.h"

namespace lzw_detail {

void TSubBlockPacker::Finish(std::uint16_t code, std::uint8_t width) {
  PutCode(code, width);
  if (count_ != 0) PutByte(static_cast<std::uint8_t>(pending_));
  buffer_->AddChunk(std::string(block_.get(), static_cast<std::size_t>(length_)));
}

}  // namespace lzw_detail

namespace {

std::unique_ptr<TByteBuffer> EncodeLinear(const TBigByteArray& pixels, std::uint8_t codeSize) {
  // The tables are large; keep them off the stack.
  auto search = std::make_unique<lzw_detail::LinearSearch>();
  TEncodedBytes packer;
  lzw_detail::Encode(pixels.Memory(), static_cast<std::size_t>(pixels.Size()), codeSize, *search, packer);
  return std::move(packer.Buffer);
}

std::unique_ptr<TByteBuffer> EncodeIndexed(const TBigByteArray& pixels, std::uint8_t codeSize) {
  auto buffer = std::make_unique<TByteBuffer>();
  lzw_detail::EncodeIndexed(pixels.Memory(), static_cast<std::size_t>(pixels.Size()), codeSize,
                            lzw_detail::TSubBlockPacker(*buffer));
  return buffer;
}

}  // namespace

std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize, TCodeSearch search) {
  switch (search) {
    case TCodeSearch::Linear: return EncodeLinear(pixels, codeSize);
    case TCodeSearch::Indexed: return EncodeIndexed(pixels, codeSize);
  }
  return nullptr;
}
