#pragma once
// Building blocks shared by the GIF reader, the LZW decoder and the LZW encoder.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/SysUtils.h"

// Every GIF format error.
class EGifException : public Exception {
public:
  using Exception::Exception;
};

// Bytes held as chunks of 1 to 255 bytes, each one GIF data sub-block. Either written byte
// by byte and read chunk by chunk, or filled with whole chunks and read byte by byte.
class TByteBuffer : public TObject {
public:
  static constexpr int MaxChunk = 255;

  void AddByte(std::uint8_t value) {
    if (currentLength_ == MaxChunk) {
      chunks_.Add(std::move(current_));
      current_.clear();
      current_.reserve(MaxChunk);  // one allocation a chunk, not a growth per byte
      currentLength_ = 0;
    }
    current_.push_back(static_cast<char>(value));
    ++currentLength_;
  }
  // Appends the chunk being filled; the last write of a buffer.
  void Flush() { chunks_.Add(current_); }
  void DeleteLast();
  void Clear();
  std::uint8_t LastByte() const { return static_cast<std::uint8_t>(current_.back()); }
  std::uint8_t FirstByte() const;

  void AddChunk(std::string chunk) { chunks_.Add(std::move(chunk)); }
  int ChunkCount() const { return chunks_.Count(); }
  // Outside 1 to ChunkCount: EStringListError with the 0-based index.
  const std::string& GetChunk(int i) const { return chunks_[i - 1]; }

  // Without chunks: EStringListError "List index out of bounds (0)".
  void StartReading();
  // Past the last byte: EStringListError with the number of chunks. That error is how
  // the decoder meets data that has no end code.
  std::uint8_t ReadByte() {
    if (readPos_ > static_cast<int>(current_.size())) NextChunk();
    return static_cast<std::uint8_t>(current_[static_cast<std::size_t>(readPos_++ - 1)]);
  }

  const std::string& Current() const { return current_; }
  int CurrentLength() const { return currentLength_; }
  int ReadChunk() const { return readChunk_; }
  int ReadPos() const { return readPos_; }

private:
  void NextChunk();

  TStringList chunks_;
  std::string current_;
  int currentLength_ = 0;
  int readChunk_ = 0;
  int readPos_ = 1;
};

// The encoder's LZW string table. Codes index the arrays directly; literal codes and the
// clear and end codes have no stored string.
class TCodeTable : public TObject {
public:
  static constexpr int MaxCodes = 4096;

  std::array<std::uint16_t, MaxCodes + 1> Suffix{};
  std::array<std::uint16_t, MaxCodes + 1> Prefix{};
  std::uint8_t CodeWidth = 0;
  bool Full = false;
  std::uint16_t FirstFree = 0;
  std::uint16_t NextCode = 0;

  // width is the image's code size plus 1.
  void Init(std::uint8_t width);
  void Add(std::uint16_t prefix, std::uint16_t suffix) {
    Prefix[NextCode] = prefix;
    Suffix[NextCode] = suffix;
    ++NextCode;
    if (NextCode == MaxCodes) {
      Full = true;
    } else if ((1u << CodeWidth) < NextCode) {
      ++CodeWidth;
    }
  }
  // Looks for code followed by the buffer's last byte; on success code and found both
  // become that string's code.
  bool Find(const TByteBuffer& buffer, std::int32_t& code, std::int32_t& found) const;
};

// Packs codes of varying width into bytes, least significant bit first.
class TEncodedBytes : public TObject {
public:
  TEncodedBytes() : Buffer(std::make_unique<TByteBuffer>()) {}

  // Taken over by whoever made the packer once packing is done.
  std::unique_ptr<TByteBuffer> Buffer;
  std::uint8_t BitCount = 0;
  std::uint32_t Accumulator = 0;

  void PutCode(std::int32_t code, std::uint8_t width) {
    Accumulator += static_cast<std::uint32_t>(code) << BitCount;
    BitCount = static_cast<std::uint8_t>(BitCount + width);
    while (BitCount >= 8) {
      Buffer->AddByte(static_cast<std::uint8_t>(Accumulator & 0xFF));
      Accumulator >>= 8;
      BitCount = static_cast<std::uint8_t>(BitCount - 8);
    }
  }
  // Writes the last code, the pending bits padded with zeros, and closes the last chunk.
  void Finish(std::uint16_t code, std::uint8_t width);
};

// The 0-based row after row in the four interlace passes; start with row 0 and pass 1.
// A result at or beyond height comes with pass 5: the image is complete.
std::int32_t NextInterlacedRow(std::int32_t row, std::int32_t height, std::int32_t& pass);

enum class TExtensionKind : std::uint8_t { GraphicControl = 0, PlainText = 1, Application = 2, Comment = 3 };

// One extension block as read; kept with the image that follows it in the file.
class TExtension : public TObject {
public:
  TExtensionKind Kind = TExtensionKind::GraphicControl;
  std::string Header;  // the fixed bytes after the label, block size byte included
  std::unique_ptr<TStringList> SubBlocks;  // null for a graphic control extension
};
