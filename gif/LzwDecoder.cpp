#include "gif/LzwDecoder.h"

#include <array>
#include <memory>

#include "platform/core/AppHooks.h"

namespace {

constexpr int maxCodes = 4096;
constexpr int maxWidth = 12;
constexpr std::array<std::uint16_t, maxWidth + 1> masks{0x0,   0x1,   0x3,   0x7,   0xF,    0x1F,  0x3F,
                                                        0x7F,  0xFF,  0x1FF, 0x3FF, 0x7FF,  0xFFF};

class TLzwDecoder {
public:
  TLzwDecoder(std::uint8_t codeSize, TByteBuffer& data, TByteArray2D& pixels, TRowOrder order)
      : data_(data),
        pixels_(pixels),
        order_(order),
        codeSize_(codeSize),
        clearCode_(1 << codeSize),
        endCode_(clearCode_ + 1),
        highestLiteral_(static_cast<std::uint16_t>(clearCode_ - 1)),
        codeWidth_(codeSize + 1),
        rowBuffer_(pixels.Columns()) {}

  void Run();

private:
  int ReadCode();
  int ReadCodeAfterString();
  void ResetTable();
  int SkipClearCodes();
  void BeginString(int code);
  void AddEntry(std::uint16_t prefix, std::uint16_t firstPixel);
  std::uint16_t Expand(int code);
  std::uint16_t FirstPixel(int code) const;
  void Emit();
  void CompleteRow();

  TByteBuffer& data_;
  TByteArray2D& pixels_;
  const TRowOrder order_;
  const std::uint8_t codeSize_;
  const int clearCode_;
  const int endCode_;
  const std::uint16_t highestLiteral_;

  int codeWidth_;
  std::uint16_t nextCode_ = 0;
  std::uint16_t widthLimit_ = 0;
  bool overflow_ = false;
  std::uint16_t oldCode_ = 0;
  int bitsLeft_ = 0;
  std::uint32_t currentByte_ = 0;

  std::array<std::uint16_t, maxCodes> prefix_{};
  std::array<std::uint16_t, maxCodes> suffix_{};
  std::array<std::uint8_t, maxCodes> stack_{};
  int stackCount_ = 0;

  TBigByteArray rowBuffer_;
  std::int32_t column_ = 1;
  std::int32_t row_ = 0;
  std::int32_t pass_ = 1;
};

void TLzwDecoder::Run() {
  try {
    int code = ReadCode();
    if (code != endCode_ && code != clearCode_) {
      // Data without a leading Clear code decodes as if one preceded it.
      ResetTable();
      BeginString(code);
      Emit();
      code = ReadCodeAfterString();
    }
    while (code != endCode_) {
      if (code == clearCode_) {
        ResetTable();
        BeginString(SkipClearCodes());
      } else if (code < nextCode_) {
        const std::uint16_t first = Expand(code);
        AddEntry(oldCode_, first);
        oldCode_ = static_cast<std::uint16_t>(code);
      } else if (code == nextCode_) {
        // The encoder's newest string: old code's string plus its own first pixel.
        AddEntry(oldCode_, FirstPixel(oldCode_));
        Expand(code);
        oldCode_ = static_cast<std::uint16_t>(code);
      } else {
        throw EGifException("Bad code");
      }
      Emit();
      code = ReadCodeAfterString();
    }
  } catch (const EStringListError&) {
    // The data ran out without an end code: what is decoded so far stands.
  }
}

int TLzwDecoder::ReadCode() {
  if (bitsLeft_ == 0) {
    currentByte_ = data_.ReadByte();
    bitsLeft_ = 8;
  }
  std::uint32_t value = currentByte_ >> (8 - bitsLeft_);
  while (codeWidth_ > bitsLeft_) {
    currentByte_ = data_.ReadByte();
    value |= currentByte_ << bitsLeft_;
    bitsLeft_ += 8;
  }
  bitsLeft_ -= codeWidth_;
  return static_cast<int>(value & masks[static_cast<std::size_t>(codeWidth_)]);
}

// A full table accepts nothing but a Clear code or the end code.
int TLzwDecoder::ReadCodeAfterString() {
  const int code = ReadCode();
  if (overflow_ && code != clearCode_ && code != endCode_) throw EGifException("Code size overflow");
  overflow_ = false;
  return code;
}

void TLzwDecoder::ResetTable() {
  codeWidth_ = codeSize_ + 1;
  nextCode_ = static_cast<std::uint16_t>(endCode_ + 1);
  widthLimit_ = static_cast<std::uint16_t>(1 << codeWidth_);
}

// A run of Clear codes counts as one; the code after it may not end the data.
int TLzwDecoder::SkipClearCodes() {
  int code = ReadCode();
  while (code == clearCode_) code = ReadCode();
  if (code == endCode_) throw EGifException("Bad code");
  return code;
}

void TLzwDecoder::BeginString(int code) {
  if (code >= nextCode_) code = 0;  // no string is defined yet: taken as pixel 0
  stack_[static_cast<std::size_t>(stackCount_++)] = static_cast<std::uint8_t>(code);
  oldCode_ = static_cast<std::uint16_t>(code);
}

void TLzwDecoder::AddEntry(std::uint16_t prefix, std::uint16_t firstPixel) {
  prefix_[nextCode_] = prefix;
  suffix_[nextCode_] = firstPixel;
  ++nextCode_;
  if (nextCode_ >= widthLimit_) {
    if (codeWidth_ == maxWidth) {
      overflow_ = true;
    } else {
      widthLimit_ = static_cast<std::uint16_t>(widthLimit_ * 2);
      ++codeWidth_;
    }
  }
}

// Pushes the string of code, last pixel first; returns its first pixel.
std::uint16_t TLzwDecoder::Expand(int code) {
  auto c = static_cast<std::uint16_t>(code);
  while (c > highestLiteral_) {
    stack_[static_cast<std::size_t>(stackCount_++)] = static_cast<std::uint8_t>(suffix_[c]);
    c = prefix_[c];
  }
  stack_[static_cast<std::size_t>(stackCount_++)] = static_cast<std::uint8_t>(c);
  return c;
}

std::uint16_t TLzwDecoder::FirstPixel(int code) const {
  auto c = static_cast<std::uint16_t>(code);
  while (c > highestLiteral_) c = prefix_[c];
  return c;
}

void TLzwDecoder::Emit() {
  while (stackCount_ > 0) {
    rowBuffer_.SetByte(column_, stack_[static_cast<std::size_t>(--stackCount_)]);
    ++column_;
    if (column_ > rowBuffer_.Size()) CompleteRow();
  }
}

void TLzwDecoder::CompleteRow() {
  AppHooks::ProcessMessages();
  pixels_.SetRow(row_ + 1, rowBuffer_);
  row_ = order_ == TRowOrder::Interlaced ? NextInterlacedRow(row_, pixels_.Rows(), pass_) : row_ + 1;
  column_ = 1;
}

}  // namespace

void DecodeLzw(std::uint8_t codeSize, TByteBuffer& data, TByteArray2D& pixels, TRowOrder order) {
  if (codeSize < 2 || codeSize > 9) throw EGifException("Bad code Size");
  data.StartReading();
  auto decoder = std::make_unique<TLzwDecoder>(codeSize, data, pixels, order);
  decoder->Run();
}
