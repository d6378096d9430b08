#include "gif/LzwDecoder.h"

#include <algorithm>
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
        rowBuffer_(pixels.Columns()) {
    for (int literal = 0; literal <= highestLiteral_; ++literal) {
      first_[static_cast<std::size_t>(literal)] = static_cast<std::uint16_t>(literal);
      length_[static_cast<std::size_t>(literal)] = 1;
    }
  }

  void Run();

private:
  int ReadCode();
  void ResetTable();
  int SkipClearCodes();
  void BeginString(int code);
  void AddEntry(std::uint16_t prefix, std::uint16_t firstPixel);
  void Output(int code);
  void Expand(int code);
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
  std::uint16_t oldCode_ = 0;
  int bitsLeft_ = 0;
  std::uint32_t currentByte_ = 0;

  std::array<std::uint16_t, maxCodes> prefix_{};
  std::array<std::uint16_t, maxCodes> suffix_{};
  // Per code: the first pixel and the length of its string, so that neither needs a walk.
  std::array<std::uint16_t, maxCodes> first_{};
  std::array<std::uint16_t, maxCodes> length_{};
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
      code = ReadCode();
    }
    while (code != endCode_) {
      if (code == clearCode_) {
        ResetTable();
        BeginString(SkipClearCodes());
      } else if (code < nextCode_) {
        // A full table stays as it is until a Clear code: the "deferred clear" of GIF89a.
        if (nextCode_ < maxCodes) AddEntry(oldCode_, first_[static_cast<std::size_t>(code)]);
        oldCode_ = static_cast<std::uint16_t>(code);
        Output(code);
      } else if (code == nextCode_) {
        // The encoder's newest string: old code's string plus its own first pixel.
        AddEntry(oldCode_, first_[oldCode_]);
        oldCode_ = static_cast<std::uint16_t>(code);
        Output(code);
      } else {
        throw EGifException("Bad code");
      }
      code = ReadCode();
    }
  } catch (const EStringListError&) {
    // The data ran out without an end code: what is decoded so far stands.
  }
}

inline int TLzwDecoder::ReadCode() {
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
  oldCode_ = static_cast<std::uint16_t>(code);
  Output(code);
}

inline void TLzwDecoder::AddEntry(std::uint16_t prefix, std::uint16_t firstPixel) {
  prefix_[nextCode_] = prefix;
  suffix_[nextCode_] = firstPixel;
  first_[nextCode_] = first_[prefix];
  length_[nextCode_] = static_cast<std::uint16_t>(length_[prefix] + 1);
  ++nextCode_;
  if (nextCode_ >= widthLimit_ && codeWidth_ < maxWidth) {
    widthLimit_ = static_cast<std::uint16_t>(widthLimit_ * 2);
    ++codeWidth_;
  }
}

// Pushes the string of code, last pixel first. Works on locals:
// byte stores into the stack would otherwise force the count back to memory each time.
void TLzwDecoder::Expand(int code) {
  auto c = static_cast<std::uint16_t>(code);
  std::uint8_t* const stack = stack_.data();
  int count = stackCount_;
  while (c > highestLiteral_) {
    stack[count++] = static_cast<std::uint8_t>(suffix_[c]);
    c = prefix_[c];
  }
  stack[count++] = static_cast<std::uint8_t>(c);
  stackCount_ = count;
}

// A string that fits in what is left of the row goes straight into the row buffer, last
// pixel first; only a string that crosses into the next row takes the pixel stack.
inline void TLzwDecoder::Output(int code) {
  const int length = length_[static_cast<std::size_t>(code)];
  if (length > rowBuffer_.Size() - column_ + 1) {
    Expand(code);
    Emit();
    return;
  }
  std::uint8_t* out = rowBuffer_.Memory() + (column_ - 1) + length;
  auto c = static_cast<std::uint16_t>(code);
  while (c > highestLiteral_) {
    *--out = static_cast<std::uint8_t>(suffix_[c]);
    c = prefix_[c];
  }
  *--out = static_cast<std::uint8_t>(c);
  column_ += length;
  if (column_ > rowBuffer_.Size()) CompleteRow();
}

// Moves the stack into the row buffer a run at a time, completing rows as they fill.
void TLzwDecoder::Emit() {
  const std::int32_t width = rowBuffer_.Size();
  if (width == 0 && stackCount_ > 0) rowBuffer_.SetByte(column_, 0);  // raises: no column to fill
  std::uint8_t* const row = rowBuffer_.Memory();
  const std::uint8_t* const stack = stack_.data();
  while (stackCount_ > 0) {
    const int run = std::min(stackCount_, width - column_ + 1);
    std::uint8_t* out = row + (column_ - 1);
    int top = stackCount_;
    for (int k = 0; k < run; ++k) out[k] = stack[--top];
    stackCount_ = top;
    column_ += run;
    if (column_ > width) CompleteRow();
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
