#include "gif/LzwDecoder.h"
#include "gif/Little64.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/core/AppHooks.h"

// The decoding loop keeps its state in locals and hands it to helpers by value: every
// pixel store may alias any object in memory, so state that lived there would be reloaded
// after each one.

namespace {

constexpr int maxCodes = 4096;
constexpr int maxWidth = 12;
// No string is longer than the table has codes.
constexpr std::size_t maxString = maxCodes;
// Strings are copied in blocks of 8 bytes, so a write may run up to 7 bytes past its end.
constexpr std::size_t blockSlack = 8;
// Completed rows leave the scratch buffer from its front; the unfinished row moves back
// to the start once the front has moved this far.
constexpr std::size_t frontLimit = 64 * 1024;

// The codes' strings, so that writing one costs a load and a store per 8 pixels. A string
// is cut into 8-byte blocks from its first pixel; each code keeps its last, partly filled
// block (pixel k in bits 8k to 8k + 7) and the code whose string is the blocks before it.
struct TStringTable {
  std::array<std::uint64_t, maxCodes> tail{};
  std::array<std::uint16_t, maxCodes> head{};
  std::array<std::uint16_t, maxCodes> lengthMinus1{};
};

void SetLiteral(TStringTable& t, int code) {
  t.tail[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(code);  // its lowest 8 bits
  t.lengthMinus1[static_cast<std::size_t>(code)] = 0;
}

// The string of prefix followed by last, as code.
inline void AddString(TStringTable& t, unsigned code, unsigned prefix, std::uint8_t last) {
  const unsigned lm1 = t.lengthMinus1[prefix] + 1u;
  const unsigned at = lm1 % 8;
  t.lengthMinus1[code] = static_cast<std::uint16_t>(lm1);
  if (at != 0) {
    t.head[code] = t.head[prefix];
    t.tail[code] = t.tail[prefix] | static_cast<std::uint64_t>(last) << (8 * at);
  } else {
    t.head[code] = static_cast<std::uint16_t>(prefix);
    t.tail[code] = last;
  }
}

// Writes the string of code at out, last block first (blockSlack bytes to spare after
// it); returns its first pixel.
inline std::uint8_t WriteString(const TStringTable& t, unsigned code, std::uint8_t* out) {
  std::uint8_t* block = out + (t.lengthMinus1[code] & ~7u);
  for (;;) {
    const std::uint64_t tail = t.tail[code];
    StoreLittle64(block, tail);
    if (block == out) return static_cast<std::uint8_t>(tail);
    block -= 8;
    code = t.head[code];
  }
}

inline std::size_t StringLength(const TStringTable& t, unsigned code) { return t.lengthMinus1[code] + 1u; }

// The bits of the data sub-blocks, least significant first; the sub-block boundaries are
// invisible to the codes. Taken 64 at a time where a sub-block has 8 bytes left.
struct TBits {
  std::uint64_t bits = 0;
  unsigned count = 0;
  const std::uint8_t* next = nullptr;
  const std::uint8_t* end = nullptr;
  int chunk = 0;
};

TBits EnterChunk(TBits b, const TByteBuffer& data, int chunk) {
  const std::string& bytes = data.GetChunk(chunk);
  b.chunk = chunk;
  b.next = reinterpret_cast<const std::uint8_t*>(bytes.data());
  b.end = b.next + bytes.size();
  return b;
}

// Byte by byte across the end of a sub-block; stops short at the end of the data.
TBits RefillAcrossChunks(TBits b, const TByteBuffer& data) {
  while (b.count <= 56) {
    // An empty sub-block holds nothing to read: go on to the next.
    while (b.next == b.end) {
      if (b.chunk == data.ChunkCount()) return b;
      b = EnterChunk(b, data, b.chunk + 1);
    }
    b.bits |= static_cast<std::uint64_t>(*b.next++) << b.count;
    b.count += 8;
  }
  return b;
}

inline TBits Refill(TBits b, const TByteBuffer& data) {
  if (b.end - b.next < 8) return RefillAcrossChunks(b, data);
  // The bits above count already hold what is loaded again here, in the same places.
  b.bits |= LoadLittle64(b.next) << b.count;
  b.next += (63 - b.count) >> 3;
  b.count |= 56;
  return b;
}

// False when the data ends before width more bits: the end of data without an end code.
inline bool ReadCode(TBits& b, const TByteBuffer& data, int width, int& code) {
  if (b.count < static_cast<unsigned>(width)) {
    b = Refill(b, data);
    if (b.count < static_cast<unsigned>(width)) return false;
  }
  code = static_cast<int>(b.bits & ((1u << width) - 1));
  b.bits >>= width;
  b.count -= static_cast<unsigned>(width);
  return true;
}

// Strings are written one after another into a scratch buffer; each row that they
// complete goes into the matrix, in file or interlaced order. An unfinished row is never
// stored.
class TRowWriter {
public:
  TRowWriter(TByteArray2D& pixels, TRowOrder order)
      : pixels_(pixels),
        order_(order),
        width_(static_cast<std::size_t>(pixels.Columns())),
        scratch_(std::make_unique<std::uint8_t[]>(frontLimit + width_ + maxString + blockSlack)) {}

  std::uint8_t* Start() { return scratch_.get(); }
  // Writing reaches this: a row is complete.
  std::uint8_t* RowEnd() { return scratch_.get() + front_ + width_; }
  // Stores the rows completed up to out and returns where writing goes on, with room for
  // the longest string and its slack.
  std::uint8_t* StoreCompletedRows(std::uint8_t* out);

private:
  void StoreRow(const std::uint8_t* row);

  TByteArray2D& pixels_;
  const TRowOrder order_;
  const std::size_t width_;
  std::unique_ptr<std::uint8_t[]> scratch_;
  std::size_t front_ = 0;  // the first pixel of the unfinished row
  std::int32_t row_ = 0;
  std::int32_t pass_ = 1;
};

std::uint8_t* TRowWriter::StoreCompletedRows(std::uint8_t* out) {
  if (width_ == 0) throw EIndexOutOfBounds();  // a pixel with no column to take it
  std::size_t end = static_cast<std::size_t>(out - scratch_.get());
  while (end - front_ >= width_) {
    StoreRow(scratch_.get() + front_);
    front_ += width_;
  }
  if (front_ >= frontLimit) {
    std::memmove(scratch_.get(), scratch_.get() + front_, end - front_);
    end -= front_;
    front_ = 0;
  }
  return scratch_.get() + end;
}

void TRowWriter::StoreRow(const std::uint8_t* row) {
  AppHooks::ProcessMessages();
  // A large picture takes long: a close asked for meanwhile gives the decoding up.
  AppHooks::CheckTermination();
  pixels_.SetRow(row_ + 1, row);
  row_ = order_ == TRowOrder::Interlaced ? NextInterlacedRow(row_, pixels_.Rows(), pass_) : row_ + 1;
}

// The code table's size: the code width, the next code and the code that widens the codes.
struct TCodes {
  int width = 0;
  int next = 0;
  int limit = 0;
};

class TLzwDecoder {
public:
  TLzwDecoder(std::uint8_t codeSize, const TByteBuffer& data, TByteArray2D& pixels, TRowOrder order)
      : data_(data), rows_(pixels, order), codeSize_(codeSize), clearCode_(1 << codeSize), endCode_(clearCode_ + 1) {
    for (int literal = 0; literal < clearCode_; ++literal) SetLiteral(table_, literal);
  }

  void Run();

private:
  TCodes Cleared() const { return {codeSize_ + 1, endCode_ + 1, 1 << (codeSize_ + 1)}; }

  const TByteBuffer& data_;
  TRowWriter rows_;
  TStringTable table_;
  const int codeSize_;
  const int clearCode_;
  const int endCode_;
};

// A new entry, unless the table is full: it then stays as it is until a Clear code, the
// "deferred clear" of GIF89a.
inline void AddEntry(TStringTable& table, TCodes& codes, int prefix, std::uint8_t last) {
  if (codes.next == maxCodes) return;
  AddString(table, static_cast<unsigned>(codes.next), static_cast<unsigned>(prefix), last);
  ++codes.next;
  if (codes.next >= codes.limit && codes.width < maxWidth) {
    codes.limit *= 2;
    ++codes.width;
  }
}

// The pixel of the first code after a Clear code, written at out; a code with no string
// yet is taken as pixel 0. Returns the code that the string stands for.
inline int BeginString(const TStringTable& table, const TCodes& codes, int code, std::uint8_t* out) {
  const int first = code < codes.next ? code : 0;
  WriteString(table, static_cast<unsigned>(first), out);
  return first;
}

void TLzwDecoder::Run() {
  const int clear = clearCode_;
  const int end = endCode_;
  TBits bits = EnterChunk(TBits{}, data_, 1);
  TCodes codes = Cleared();
  std::uint8_t* out = rows_.Start();
  std::uint8_t* rowEnd = rows_.RowEnd();
  int oldCode = 0;
  int code = 0;
  if (!ReadCode(bits, data_, codes.width, code)) return;
  if (code != end && code != clear) {
    // Data without a leading Clear code decodes as if one preceded it.
    oldCode = BeginString(table_, codes, code, out++);
    if (out >= rowEnd) {
      out = rows_.StoreCompletedRows(out);
      rowEnd = rows_.RowEnd();
    }
    if (!ReadCode(bits, data_, codes.width, code)) return;
  }
  while (code != end) {
    if (code == clear) {
      // A run of Clear codes counts as one; the code after it may not end the data.
      codes = Cleared();
      do {
        if (!ReadCode(bits, data_, codes.width, code)) return;
      } while (code == clear);
      if (code == end) throw EGifException("Bad code");
      oldCode = BeginString(table_, codes, code, out++);
    } else if (code < codes.next) {
      const std::uint8_t first = WriteString(table_, static_cast<unsigned>(code), out);
      AddEntry(table_, codes, oldCode, first);
      out += StringLength(table_, static_cast<unsigned>(code));
      oldCode = code;
    } else if (code == codes.next) {
      // The encoder's newest string: old code's string followed by its own first pixel.
      const std::size_t oldLength = StringLength(table_, static_cast<unsigned>(oldCode));
      const std::uint8_t first = WriteString(table_, static_cast<unsigned>(oldCode), out);
      out[oldLength] = first;
      AddEntry(table_, codes, oldCode, first);
      out += oldLength + 1;
      oldCode = code;
    } else {
      throw EGifException("Bad code");
    }
    if (out >= rowEnd) {
      out = rows_.StoreCompletedRows(out);
      rowEnd = rows_.RowEnd();
    }
    if (!ReadCode(bits, data_, codes.width, code)) return;
  }
}

}  // namespace

void DecodeLzw(std::uint8_t codeSize, TByteBuffer& data, TByteArray2D& pixels, TRowOrder order) {
  if (codeSize < 2 || codeSize > 9) throw EGifException("Bad code Size");
  data.StartReading();  // raises for an image without data sub-blocks
  auto decoder = std::make_unique<TLzwDecoder>(codeSize, data, pixels, order);
  decoder->Run();
}
