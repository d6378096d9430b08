#pragma once
// Heap byte array indexed from 1 with a tested index, and a byte matrix of columns by rows
// over one such array (the palette indices of one image).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/core/Classes.h"
#include "platform/core/SysUtils.h"

class EIndexOutOfBounds : public Exception {
public:
  EIndexOutOfBounds() : Exception("Dynamic array index out of bounds") {}
};

class ENotEnoughMemory : public Exception {
public:
  explicit ENotEnoughMemory(long long requested);
};

class TBigByteArray : public TObject {
public:
  // Raises ENotEnoughMemory when a non-empty block cannot be had. New blocks are zeroed,
  // so rows that a short image never stores read as index 0.
  explicit TBigByteArray(std::int32_t size);
  TBigByteArray(const TBigByteArray&) = delete;
  TBigByteArray& operator=(const TBigByteArray&) = delete;

  std::int32_t Size() const { return size_; }
  std::uint8_t* Memory() { return memory_.get(); }
  const std::uint8_t* Memory() const { return memory_.get(); }

  std::uint8_t GetByte(std::int32_t i) const {
    Check(i);
    return memory_.get()[i - 1];
  }
  void SetByte(std::int32_t i, std::uint8_t value) {
    Check(i);
    memory_.get()[i - 1] = value;
  }

private:
  struct FreeBlock {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  static std::unique_ptr<std::uint8_t[], FreeBlock> Allocate(std::int32_t size);

  void Check(std::int32_t i) const {
    if (i < 1 || i > size_) throw EIndexOutOfBounds();
  }

  std::unique_ptr<std::uint8_t[], FreeBlock> memory_;
  std::int32_t size_ = 0;
};

class TByteArray2D : public TObject {
public:
  // Raises ENotEnoughMemory also when columns x rows does not fit in one array.
  TByteArray2D(std::int32_t columns, std::int32_t rows);
  TByteArray2D(const TByteArray2D&) = delete;
  TByteArray2D& operator=(const TByteArray2D&) = delete;

  std::int32_t Columns() const { return columns_; }
  std::int32_t Rows() const { return rows_; }
  TBigByteArray& Bytes() { return *bytes_; }
  const TBigByteArray& Bytes() const { return *bytes_; }

  // Only the linear position is tested: a column past the edge reaches the next row.
  std::uint8_t GetCell(std::int32_t x, std::int32_t y) const { return bytes_->GetByte(Position(x, y)); }
  void SetCell(std::int32_t x, std::int32_t y, std::uint8_t value) { bytes_->SetByte(Position(x, y), value); }

  std::unique_ptr<TBigByteArray> GetRow(std::int32_t y) const;  // EIndexOutOfBounds outside 1 to Rows
  // Tests the row number, then the row's length, before anything is stored.
  void SetRow(std::int32_t y, const TBigByteArray& row);
  // The same, from Columns bytes that the caller vouches for.
  void SetRow(std::int32_t y, const std::uint8_t* row);
  std::unique_ptr<TByteArray2D> Clone() const;

private:
  std::int32_t Position(std::int32_t x, std::int32_t y) const {
    // Wider arithmetic, so a far-off cell is out of bounds rather than wrapped inside.
    const long long p = static_cast<long long>(x) + (static_cast<long long>(y) - 1) * columns_;
    if (p < 1 || p > bytes_->Size()) throw EIndexOutOfBounds();
    return static_cast<std::int32_t>(p);
  }

  std::unique_ptr<TBigByteArray> bytes_;
  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;
};
