/*
 * Allocates zeroed byte blocks and lays a matrix over one of them, row after row without gaps. Row
 * numbers start at 1, so row y begins at offset (y - 1) x columns. Rows go in and out as copies,
 * and a matrix without cells has no block at all, which is why each copy is guarded by a size
 * test.
 */
#include "gif/DynArrB.h"

#include <cstring>
#include <limits>

ENotEnoughMemory::ENotEnoughMemory(long long requested)
    : Exception("error in TBigByteArray.create: Not enough contiguous memory available\r\n"
                " requested memory block: " +
                std::to_string(requested) + " bytes") {}

// Size 0 gives a null block, not an error. A negative size must be refused before the cast, which
// would turn it into a huge unsigned number.
std::unique_ptr<std::uint8_t[], TBigByteArray::FreeBlock> TBigByteArray::Allocate(std::int32_t size) {
  if (size == 0) return nullptr;
  if (size < 0) throw ENotEnoughMemory(size);
  auto* block = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size), 1));
  if (!block) throw ENotEnoughMemory(size);
  return std::unique_ptr<std::uint8_t[], FreeBlock>(block);
}

TBigByteArray::TBigByteArray(std::int32_t size) : memory_(Allocate(size)), size_(size) {}

namespace {
// The product is taken in 64 bits: 65535 x 65535 = 4294836225 is above the 32-bit limit of
// 2147483647 and raises. The signs are tested separately because two negative sides have a
// positive product.
std::int32_t MatrixSize(std::int32_t columns, std::int32_t rows) {
  const long long size = static_cast<long long>(columns) * rows;
  if (columns < 0 || rows < 0 || size > std::numeric_limits<std::int32_t>::max()) throw ENotEnoughMemory(size);
  return static_cast<std::int32_t>(size);
}
}  // namespace

TByteArray2D::TByteArray2D(std::int32_t columns, std::int32_t rows)
    : bytes_(std::make_unique<TBigByteArray>(MatrixSize(columns, rows))), columns_(columns), rows_(rows) {}

// The result is the caller's own copy; changing it does not touch the matrix. With 5 columns, row
// 3 is copied from offset 10.
std::unique_ptr<TBigByteArray> TByteArray2D::GetRow(std::int32_t y) const {
  if (y < 1 || y > rows_) throw EIndexOutOfBounds();
  auto row = std::make_unique<TBigByteArray>(columns_);
  if (columns_ > 0) {
    std::memcpy(row->Memory(), bytes_->Memory() + static_cast<std::size_t>(y - 1) * columns_,
                static_cast<std::size_t>(columns_));
  }
  return row;
}

void TByteArray2D::SetRow(std::int32_t y, const TBigByteArray& row) {
  if (y < 1 || y > rows_) throw EIndexOutOfBounds();
  if (row.Size() != columns_) throw Exception("Row doesn't have equal number of elements as Matrix row");
  if (columns_ > 0) {
    std::memcpy(bytes_->Memory() + static_cast<std::size_t>(y - 1) * columns_, row.Memory(),
                static_cast<std::size_t>(columns_));
  }
}

void TByteArray2D::SetRow(std::int32_t y, const std::uint8_t* row) {
  if (y < 1 || y > rows_) throw EIndexOutOfBounds();
  if (columns_ > 0) {
    std::memcpy(bytes_->Memory() + static_cast<std::size_t>(y - 1) * columns_, row, static_cast<std::size_t>(columns_));
  }
}

std::unique_ptr<TByteArray2D> TByteArray2D::Clone() const {
  auto copy = std::make_unique<TByteArray2D>(columns_, rows_);
  if (bytes_->Size() > 0) {
    std::memcpy(copy->bytes_->Memory(), bytes_->Memory(), static_cast<std::size_t>(bytes_->Size()));
  }
  return copy;
}
