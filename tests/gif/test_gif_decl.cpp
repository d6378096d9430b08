/*
 * Checks the parts that GIF coding is built from: a byte buffer cut into chunks, the LZW code
 * table, the packing of codes into bits and the row order of interlaced images. The buffer
 * collects bytes in a current chunk, which joins the list when a further byte finds it full or on
 * Flush; reading begins with StartReading and then walks that list. The code table needs Init
 * first, after which repeated Add calls move the next code and the code width.
 */
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifDecl.h"

namespace {

void ExpectListIndexError(const std::function<void()>& action, int index) {
  try {
    action();
    ADD_FAILURE() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
  }
}

void AddBytes(TByteBuffer& b, int count) {
  for (int i = 0; i < count; ++i) b.AddByte(static_cast<std::uint8_t>(i));
}

}  // namespace

TEST(ByteBuffer, WrittenBytesFormChunksOf255) {
  TByteBuffer b;
  AddBytes(b, 255);
  // A full chunk stays current until the next byte arrives, so 255 bytes leave the list empty.
  EXPECT_EQ(b.ChunkCount(), 0);
  EXPECT_EQ(b.CurrentLength(), 255);
  b.AddByte(200);
  EXPECT_EQ(b.ChunkCount(), 1);
  EXPECT_EQ(b.CurrentLength(), 1);
  EXPECT_EQ(b.LastByte(), 200);
  AddBytes(b, 255);
  b.Flush();
  ASSERT_EQ(b.ChunkCount(), 3);
  EXPECT_EQ(b.GetChunk(1).size(), 255u);
  EXPECT_EQ(b.GetChunk(2).size(), 255u);
  EXPECT_EQ(b.GetChunk(3).size(), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(b.GetChunk(2)[0]), 200);
  // Chunks are numbered from 1 and the list from 0, so the message shows the number asked for less
  // one.
  ExpectListIndexError([&] { b.GetChunk(0); }, -1);
  ExpectListIndexError([&] { b.GetChunk(4); }, 3);
}

TEST(ByteBuffer, DeleteLastTakesTheLastChunkBackWhenNeeded) {
  TByteBuffer b;
  AddBytes(b, 256);
  b.DeleteLast();
  EXPECT_EQ(b.CurrentLength(), 0);
  EXPECT_EQ(b.ChunkCount(), 1);
  // The current chunk is empty now, so the 255-byte chunk comes back out of the list and loses its
  // last byte, 254.
  b.DeleteLast();
  EXPECT_EQ(b.ChunkCount(), 0);
  EXPECT_EQ(b.CurrentLength(), 254);
  EXPECT_EQ(b.Current().size(), 254u);
  EXPECT_EQ(b.LastByte(), 253);
}

TEST(ByteBuffer, FirstByteAndClear) {
  TByteBuffer b;
  b.AddByte(42);
  EXPECT_EQ(b.FirstByte(), 42);
  b.Clear();
  EXPECT_EQ(b.ChunkCount(), 0);
  EXPECT_EQ(b.CurrentLength(), 0);
  b.AddByte(7);
  b.Flush();
  EXPECT_EQ(b.FirstByte(), 7);
}

TEST(ByteBuffer, ReadsChunksBackInOrderAndFailsPastTheEnd) {
  TByteBuffer b;
  b.AddChunk(std::string("\x01\x00\x03", 3));
  b.AddChunk("\x04\x05");
  b.StartReading();
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(b.ReadByte());
  EXPECT_EQ(got, (std::vector<int>{1, 0, 3, 4, 5}));
  ExpectListIndexError([&] { b.ReadByte(); }, 2);
  EXPECT_EQ(b.ReadChunk(), 3);  // advanced before the list refused
  EXPECT_EQ(b.Current(), "\x04\x05");
}

TEST(ByteBuffer, StartReadingWithoutChunksFails) {
  TByteBuffer b;
  ExpectListIndexError([&] { b.StartReading(); }, 0);
  EXPECT_EQ(b.ReadChunk(), 1);
}

TEST(CodeTable, WidthGrowsWhenNextCodePassesThePowerOfTwo) {
  TCodeTable t;
  // Width 3 leaves 4 pixel values plus two reserved codes, so the first free code is 4 + 2 = 6.
  t.Init(3);
  EXPECT_EQ(t.FirstFree, 6);
  EXPECT_EQ(t.NextCode, 6);
  EXPECT_EQ(t.CodeWidth, 3);
  t.Add(1, 1);
  t.Add(1, 1);
  EXPECT_EQ(t.NextCode, 8);
  // Width 3 still holds at NextCode 8 and becomes 4 at 9.
  EXPECT_EQ(t.CodeWidth, 3);
  t.Add(1, 1);
  EXPECT_EQ(t.NextCode, 9);
  EXPECT_EQ(t.CodeWidth, 4);

  t.Init(9);
  EXPECT_EQ(t.FirstFree, 258);
  int calls = 0;
  // Takes the total number of Add calls since Init, so NextCode is 258 + n afterwards.
  auto addUpTo = [&](int n) {
    for (; calls < n; ++calls) t.Add(0, 0);
  };
  addUpTo(1790);
  EXPECT_EQ(t.NextCode, 2048);
  EXPECT_EQ(t.CodeWidth, 11);
  addUpTo(1791);
  EXPECT_EQ(t.NextCode, 2049);
  EXPECT_EQ(t.CodeWidth, 12);
  addUpTo(3837);
  EXPECT_FALSE(t.Full);
  addUpTo(3838);
  EXPECT_TRUE(t.Full);
  EXPECT_EQ(t.NextCode, 4096);
  EXPECT_EQ(t.CodeWidth, 12);
}

TEST(CodeTable, FindSearchesOnlyCodesAddedAfterTheOneExtended) {
  TCodeTable t;
  t.Init(9);  // FirstFree 258
  TByteBuffer pixel;
  pixel.AddByte(5);
  std::int32_t code = 2;
  std::int32_t found = -1;
  // A failed search leaves code and found as they were; a successful one puts the entry's code in
  // both.
  EXPECT_FALSE(t.Find(pixel, code, found));  // no entries yet
  EXPECT_EQ(code, 2);
  EXPECT_EQ(found, -1);

  t.Add(2, 5);    // 258
  t.Add(300, 5);  // 259: prefix 300 was not yet defined, so it cannot be found from 300
  for (int i = 260; i < 301; ++i) t.Add(0, 0);
  t.Add(300, 5);  // 301
  EXPECT_TRUE(t.Find(pixel, code, found));
  EXPECT_EQ(code, 258);
  EXPECT_EQ(found, 258);
  code = 300;
  EXPECT_TRUE(t.Find(pixel, code, found));
  EXPECT_EQ(code, 301);
}

TEST(EncodedBytes, PacksLeastSignificantBitFirst) {
  TEncodedBytes p;
  // The sum 4 + (1 << 3) + (5 << 6) is 0x14C, stored low byte first as 4C 01.
  p.PutCode(4, 3);
  p.PutCode(1, 3);
  p.Finish(5, 3);
  ASSERT_EQ(p.Buffer->ChunkCount(), 1);
  EXPECT_EQ(p.Buffer->GetChunk(1), "\x4C\x01");
}

TEST(InterlacedRows, OrderForHeightsOneToTen) {
  // Rows visited after row 0, then the final result that comes with pass 5.
  struct Case {
    int height;
    std::vector<int> rows;
    int end;
  };
  const std::vector<Case> cases{
      {1, {}, 1},
      {2, {1}, 3},
      {3, {2, 1}, 3},
      {4, {2, 1, 3}, 5},
      {5, {4, 2, 1, 3}, 5},
      {6, {4, 2, 1, 3, 5}, 7},
      {7, {4, 2, 6, 1, 3, 5}, 7},
      {8, {4, 2, 6, 1, 3, 5, 7}, 9},
      {9, {8, 4, 2, 6, 1, 3, 5, 7}, 9},
      {10, {8, 4, 2, 6, 1, 3, 5, 7, 9}, 11},
  };
  for (const Case& c : cases) {
    std::vector<int> rows;
    int pass = 1;
    int row = 0;
    // Row and pass carry the state between calls. The guard ends the loop should pass never reach
    // 5.
    for (int guard = 0; guard < 20; ++guard) {
      row = NextInterlacedRow(row, c.height, pass);
      if (pass == 5) break;
      rows.push_back(row);
    }
    EXPECT_EQ(rows, c.rows) << "height " << c.height;
    EXPECT_EQ(pass, 5) << "height " << c.height;
    EXPECT_EQ(row, c.end) << "height " << c.height;
  }
}
