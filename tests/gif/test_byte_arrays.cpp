/*
 * Checks the one-based bounds rules of the linear byte array and of the matrix laid over it. The
 * ByteArray2D tests start from one 3 by 2 matrix filled through its linear store, so a cell's
 * value equals its linear position. Failures are told apart by exception class and message, and
 * the copy tests change one side afterwards to show that the other keeps its bytes.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "gif/DynArrB.h"

namespace {

// An exception of another class is not caught here; it leaves the helper and fails the calling
// test.
void ExpectOutOfBounds(const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const EIndexOutOfBounds& e) {
    EXPECT_EQ(e.Message(), "Dynamic array index out of bounds");
  }
}

// 3 columns by 2 rows holding 1 2 3 / 4 5 6.
std::unique_ptr<TByteArray2D> Matrix3x2() {
  auto m = std::make_unique<TByteArray2D>(3, 2);
  for (int i = 1; i <= 6; ++i) m->Bytes().SetByte(i, static_cast<std::uint8_t>(i));
  return m;
}

}  // namespace

TEST(BigByteArray, IndexesRunFromOneToSize) {
  TBigByteArray a(10);
  a.SetByte(1, 11);
  a.SetByte(10, 22);
  EXPECT_EQ(a.GetByte(1), 11);
  EXPECT_EQ(a.GetByte(10), 22);
  EXPECT_EQ(a.GetByte(5), 0);  // new blocks are cleared
  for (int bad : {0, -1, 11}) {
    ExpectOutOfBounds([&] { a.GetByte(bad); });
    ExpectOutOfBounds([&] { a.SetByte(bad, 1); });
  }
}

TEST(BigByteArray, EmptyArrayHasNoBlock) {
  TBigByteArray a(0);
  EXPECT_EQ(a.Size(), 0);
  EXPECT_EQ(a.Memory(), nullptr);
  ExpectOutOfBounds([&] { a.GetByte(1); });
}

TEST(BigByteArray, ImpossibleSizesRaiseNotEnoughMemory) {
  try {
    TBigByteArray a(-5);
    FAIL() << "no exception";
  } catch (const ENotEnoughMemory& e) {
    EXPECT_EQ(e.Message(),
              "error in TBigByteArray.create: Not enough contiguous memory available\r\n"
              " requested memory block: -5 bytes");
  }
  // 65535 x 65535 does not fit in one 32-bit sized array.
  EXPECT_THROW(TByteArray2D(65535, 65535), ENotEnoughMemory);
}

// The position is (y - 1) * 3 + x and must lie in 1 to 6. Cell (4, 1) gives 4 and passes, while
// (1, 3) and (4, 2) give 7 and (0, 1) gives 0, so those raise.
TEST(ByteArray2D, CellsAreTestedOnTheirLinearPosition) {
  auto m = Matrix3x2();
  EXPECT_EQ(m->GetCell(1, 1), 1);
  EXPECT_EQ(m->GetCell(3, 2), 6);
  EXPECT_EQ(m->GetCell(4, 1), 4);  // past the edge: cell (1, 2)
  EXPECT_EQ(m->GetCell(0, 2), 3);  // before the edge: cell (3, 1)
  ExpectOutOfBounds([&] { m->GetCell(1, 3); });
  ExpectOutOfBounds([&] { m->GetCell(0, 1); });
  ExpectOutOfBounds([&] { m->SetCell(4, 2, 9); });
  m->SetCell(2, 2, static_cast<std::uint8_t>(0x1FF));
  EXPECT_EQ(m->GetCell(2, 2), 0xFF);
}

TEST(ByteArray2D, SetRowTestsTheRowNumberFirstAndStoresNothingOnFailure) {
  auto m = Matrix3x2();
  TBigByteArray wrongLength(4);
  TBigByteArray good(3);
  for (int y : {0, 3}) {
    // The length is wrong as well, yet the bounds error must win.
    ExpectOutOfBounds([&] { m->SetRow(y, wrongLength); });
    ExpectOutOfBounds([&] { m->SetRow(y, good); });
  }
  try {
    m->SetRow(1, wrongLength);
    FAIL() << "no exception";
  } catch (const EIndexOutOfBounds&) {
    // The bounds error derives from Exception, so it needs its own handler first; the next one
    // would otherwise take it.
    FAIL() << "wrong class";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Row doesn't have equal number of elements as Matrix row");
  }
  EXPECT_EQ(m->GetCell(1, 1), 1);
  EXPECT_EQ(m->GetCell(3, 1), 3);
}

TEST(ByteArray2D, RowsAndClonesAreCopies) {
  auto m = Matrix3x2();
  TBigByteArray row(3);
  row.SetByte(1, 7);
  row.SetByte(2, 8);
  row.SetByte(3, 9);
  m->SetRow(2, row);
  row.SetByte(1, 0);  // the row stays the caller's
  auto back = m->GetRow(2);
  ASSERT_EQ(back->Size(), 3);
  EXPECT_EQ(std::memcmp(back->Memory(), "\x07\x08\x09", 3), 0);
  EXPECT_THROW(m->GetRow(3), EIndexOutOfBounds);

  auto copy = m->Clone();
  m->SetCell(1, 1, 99);
  EXPECT_EQ(copy->Columns(), 3);
  EXPECT_EQ(copy->Rows(), 2);
  EXPECT_EQ(copy->GetCell(1, 1), 1);
  EXPECT_EQ(copy->GetCell(3, 2), 9);

  // Without columns there are no bytes to copy, yet the clone still has to carry the row count of
  // 4.
  TByteArray2D thin(0, 4);
  auto thinCopy = thin.Clone();
  EXPECT_EQ(thinCopy->Columns(), 0);
  EXPECT_EQ(thinCopy->Rows(), 4);
}
