/*
 * Holds the slower parts of the byte buffer, the encoder's string table and bit packer, and the
 * interlace row order. The buffer keeps full chunks in a list and the one in use in current_,
 * which serves both writing and reading.
 */
#include "gif/GifDecl.h"

#include <algorithm>

// Needs at least one byte in the buffer. After 256 added bytes, the first call empties the second
// chunk and the next one takes the full chunk back from the list and cuts it to 254.
void TByteBuffer::DeleteLast() {
  if (currentLength_ == 0) {
    const int last = chunks_.Count() - 1;
    current_ = chunks_[last];
    chunks_.Delete(last);
    currentLength_ = static_cast<int>(current_.size());
  }
  current_.pop_back();
  --currentLength_;
}

void TByteBuffer::Clear() {
  chunks_ = TStringList();
  current_.clear();
  currentLength_ = 0;
}

std::uint8_t TByteBuffer::FirstByte() const {
  const std::string& chunk = chunks_.Count() > 0 ? chunks_[chunks_.Count() - 1] : current_;
  return static_cast<std::uint8_t>(chunk.front());
}

void TByteBuffer::StartReading() {
  readChunk_ = 1;
  current_ = chunks_[0];
  readPos_ = 1;
}

void TByteBuffer::NextChunk() {
  ++readChunk_;
  current_ = chunks_[readChunk_ - 1];
  readPos_ = 1;
}

// The two codes below FirstFree are clear and end. Width 3 gives clear 4, end 5 and first free 6.
void TCodeTable::Init(std::uint8_t width) {
  Suffix.fill(0);
  Prefix.fill(0);
  CodeWidth = width;
  FirstFree = NextCode = static_cast<std::uint16_t>((1u << (width - 1)) + 2);
  Full = false;
}

// A linear search; when nothing matches, code and found keep their values.
bool TCodeTable::Find(const TByteBuffer& buffer, std::int32_t& code, std::int32_t& found) const {
  const std::uint16_t suffix = buffer.LastByte();
  // A string that extends code was added after code itself; below FirstFree nothing is stored.
  for (std::int32_t i = std::max<std::int32_t>(FirstFree, code + 1); i < NextCode; ++i) {
    if (Prefix[static_cast<std::size_t>(i)] == code && Suffix[static_cast<std::size_t>(i)] == suffix) {
      code = i;
      found = i;
      return true;
    }
  }
  return false;
}

void TEncodedBytes::Finish(std::uint16_t code, std::uint8_t width) {
  PutCode(code, width);
  // PutCode leaves at most 7 bits pending, so one byte is enough.
  if (BitCount != 0) Buffer->AddByte(static_cast<std::uint8_t>(Accumulator & 0xFF));
  Buffer->Flush();
}

namespace {
struct TPassOrder {
  std::int32_t First;
  std::int32_t Step;
};
constexpr std::array<TPassOrder, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
constexpr std::int32_t lastPass = 4;
}  // namespace

// Passes whose first row lies beyond a small image are skipped: height 3 gives rows 0, 2, 1, then
// 3 with pass 5. Do not call again after that, since pass 5 has no entry in passes.
std::int32_t NextInterlacedRow(std::int32_t row, std::int32_t height, std::int32_t& pass) {
  std::int32_t next = row + passes[static_cast<std::size_t>(pass - 1)].Step;
  if (next < height) return next;
  for (;;) {
    ++pass;
    if (pass > lastPass) return next;
    next = passes[static_cast<std::size_t>(pass - 1)].First;
    if (next < height) return next;
  }
}
