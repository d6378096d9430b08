#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "gif/LzwDecoder.h"
#include "platform/core/AppHooks.h"
#include "support/GifFixtures.h"

namespace {

using TCodes = std::vector<std::pair<int, int>>;

// Clear, one literal code per pixel, then the end code unless withEnd is false, each at
// the width a decoder expects (every literal after the first adds a table entry).
TCodes LiteralCodes(int codeSize, const std::vector<int>& pixels, bool withEnd = true) {
  int width = codeSize + 1;
  int next = (1 << codeSize) + 2;
  TCodes codes{{1 << codeSize, width}};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    codes.emplace_back(pixels[i], width);
    if (i > 0 && ++next == (1 << width) && width < 12) ++width;
  }
  if (withEnd) codes.emplace_back((1 << codeSize) + 1, width);
  return codes;
}

struct TDecoded {
  std::unique_ptr<TByteArray2D> Pixels;
  std::vector<int> Cells() const {
    std::vector<int> cells;
    for (int i = 1; i <= Pixels->Bytes().Size(); ++i) cells.push_back(Pixels->Bytes().GetByte(i));
    return cells;
  }
};

TByteBuffer BufferOf(const std::string& bytes, std::size_t chunk = 255) {
  TByteBuffer data;
  for (std::size_t pos = 0; pos < bytes.size(); pos += chunk) data.AddChunk(bytes.substr(pos, chunk));
  return data;
}

TDecoded Decode(int codeSize, const TCodes& codes, int width, int height, TRowOrder order = TRowOrder::Sequential,
                std::size_t chunk = 255) {
  TByteBuffer data = BufferOf(PackCodes(codes), chunk);
  TDecoded result{std::make_unique<TByteArray2D>(width, height)};
  DecodeLzw(static_cast<std::uint8_t>(codeSize), data, *result.Pixels, order);
  return result;
}

void ExpectGifError(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const EGifException& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

}  // namespace

TEST(LzwDecoder, WorkedStreams) {
  struct Case {
    const char* name;
    int codeSize;
    TCodes codes;
    int width;
    std::vector<int> pixels;
  };
  const std::vector<Case> cases{
      // code 6 is the next code: defined as (1, 1) before it is expanded
      {"next code", 2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}, 3, {1, 1, 1}},
      // adding the entry for code 7 makes the codes 4 bits wide
      {"width grows", 2, {{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}, 4, {0, 1, 2, 3}},
      {"run of clears", 2, {{4, 3}, {4, 3}, {4, 3}, {2, 3}, {3, 3}, {5, 3}}, 2, {2, 3}},
      // a string code straight after Clear is taken as pixel 0, and 0 becomes the old code
      {"string after clear", 2, {{4, 3}, {7, 3}, {6, 3}, {5, 3}}, 3, {0, 0, 0}},
      {"no leading clear", 2, {{1, 3}, {6, 3}, {5, 3}}, 3, {1, 1, 1}},
      {"end code first", 2, {{5, 3}, {1, 3}}, 2, {0, 0}},
      // literal codes above 255 give their lowest 8 bits
      {"code size 9", 9, {{512, 10}, {261, 10}, {511, 10}, {513, 10}}, 2, {5, 255}},
      {"clear mid-stream", 3, {{8, 4}, {1, 4}, {2, 4}, {8, 4}, {3, 4}, {10, 4}, {9, 4}}, 4, {1, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.codeSize, c.codes, c.width, 1).Cells(), c.pixels) << c.name;
  }
}

TEST(LzwDecoder, MalformedStreams) {
  struct Case {
    const char* name;
    int codeSize;
    TCodes codes;
    const char* message;
  };
  const std::vector<Case> cases{
      {"clear then end", 2, {{4, 3}, {5, 3}}, "Bad code"},
      {"clears then end", 2, {{4, 3}, {4, 3}, {5, 3}}, "Bad code"},
      {"code above next code", 2, {{4, 3}, {1, 3}, {7, 3}}, "Bad code"},
      {"code size 0", 0, {{1, 1}}, "Bad code Size"},
      {"code size 1", 1, {{2, 2}}, "Bad code Size"},
      {"code size 10", 10, {{1024, 11}}, "Bad code Size"},
  };
  for (const Case& c : cases) {
    ExpectGifError([&] { Decode(c.codeSize, c.codes, 8, 1); }, c.message);
  }
}

TEST(LzwDecoder, FullTableDecodesOnFrozenUntilAClear) {
  // 4091 literals of the pattern 0 1 2 3 fill the table (next code 4096, width 12); the
  // codes after that decode with the table as it stands, as giflib reads them.
  std::vector<int> pattern;
  for (int i = 0; i < 4091; ++i) pattern.push_back(i % 4);
  const TCodes full = LiteralCodes(2, pattern, false);

  TCodes thenEnd = full;
  thenEnd.emplace_back(5, 12);
  EXPECT_EQ(Decode(2, thenEnd, 4091, 1).Cells(), std::vector<int>(pattern.begin(), pattern.end()));

  // Deferred clear: a literal, old strings (6 = 0 1, 4095 the newest entry), then a Clear
  // code, after which the table grows again from 3-bit codes.
  TCodes deferred = full;
  deferred.insert(deferred.end(), {{2, 12}, {6, 12}, {4095, 12}, {3, 12}, {4, 12}, {1, 3}, {6, 3}, {5, 3}});
  const std::vector<int> ours = Decode(2, deferred, 4091 + 1 + 2 + 2 + 1 + 3, 1).Cells();

  TGifBuilder b;
  b.Header().Screen(4100, 1, 0x81).Table(4).Descriptor(4100, 1, 0).Data(2, PackCodes(deferred)).Trailer();
  const TGiflibDecoded reference = GiflibDecode(b.Bytes());
  ASSERT_TRUE(reference.Complete);
  const std::vector<std::uint8_t>& want = reference.Images.at(0).Pixels;
  EXPECT_EQ(ours, std::vector<int>(want.begin(), want.end()));
  EXPECT_EQ(ours[4091], 2);
  EXPECT_EQ(std::vector<int>(ours.end() - 4, ours.end()), (std::vector<int>{3, 1, 1, 1}));
}

TEST(LzwDecoder, PixelsBeyondTheLastRow) {
  // 3 x 2: extra pixels that complete no row are dropped; a third complete row is refused.
  for (int count : {6, 7, 8}) {
    std::vector<int> pixels;
    for (int i = 0; i < count; ++i) pixels.push_back(i % 3 + 1);
    EXPECT_EQ(Decode(2, LiteralCodes(2, pixels), 3, 2).Cells(), (std::vector<int>{1, 2, 3, 1, 2, 3})) << count;
  }
  const TCodes nine = LiteralCodes(2, {1, 1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_THROW(Decode(2, nine, 3, 2), EIndexOutOfBounds);
  EXPECT_THROW(Decode(2, LiteralCodes(2, {1}), 0, 1), EIndexOutOfBounds);  // width 0 with a pixel
}

TEST(LzwDecoder, DataEndingEarlyKeepsTheRowsStored) {
  // Ten rows of 2 pixels; the data stops without an end code in the middle of row 5.
  // Ten 6-bit codes leave 4 padding bits, too few for another code.
  std::vector<int> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9};
  const TDecoded decoded = Decode(5, LiteralCodes(5, pixels, false), 2, 10);
  std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8};
  expected.resize(20, 0);
  EXPECT_EQ(decoded.Cells(), expected);
}

TEST(LzwDecoder, EndCodeMidImageIgnoresLaterSubBlocks) {
  TByteBuffer data = BufferOf(PackCodes(LiteralCodes(2, {1, 2})));
  data.AddChunk("\xFF\xFF\xFF");  // would be bad codes if read
  TByteArray2D pixels(2, 2);
  DecodeLzw(2, data, pixels, TRowOrder::Sequential);
  EXPECT_EQ(pixels.GetCell(1, 1), 1);
  EXPECT_EQ(pixels.GetCell(2, 1), 2);
  EXPECT_EQ(pixels.GetCell(1, 2), 0);
}

TEST(LzwDecoder, InterlacedRowsAreStoredInPassOrder) {
  // Row i of the data (pixel value i) lands on picture row 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  const TDecoded decoded = Decode(4, LiteralCodes(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 1, 10, TRowOrder::Interlaced);
  EXPECT_EQ(decoded.Cells(), (std::vector<int>{0, 5, 3, 6, 2, 7, 4, 8, 1, 9}));
}

TEST(LzwDecoder, CodesReadAcrossSubBlockBoundaries) {
  std::vector<int> pixels;
  for (int i = 0; i < 40; ++i) pixels.push_back((i * 7) % 64);
  const TCodes codes = LiteralCodes(6, pixels);  // 7-bit codes straddle every byte boundary
  const std::vector<int> whole = Decode(6, codes, 40, 1).Cells();
  std::vector<int> expected(pixels.begin(), pixels.end());
  EXPECT_EQ(whole, expected);
  for (std::size_t chunk : {1u, 2u, 3u, 7u}) EXPECT_EQ(Decode(6, codes, 40, 1, TRowOrder::Sequential, chunk).Cells(), whole);
}

TEST(LzwDecoder, ProcessesMessagesOncePerCompletedRow) {
  int calls = 0;
  AppHooks::InstallProcessMessages([&] { ++calls; });
  Decode(2, LiteralCodes(2, {1, 2, 3, 0, 1, 2, 3}), 3, 2);
  AppHooks::InstallProcessMessages(nullptr);
  EXPECT_EQ(calls, 2);
}

// A close asked for while a picture is decoded: the decoding stops at the next row, which
// it does not store.
TEST(LzwDecoder, APendingTerminationGivesTheDecodingUpAtTheNextRow) {
  int calls = 0;
  AppHooks::InstallProcessMessages([&] {
    if (++calls == 2) AppHooks::RequestTermination();
  });
  TByteBuffer data = BufferOf(PackCodes(LiteralCodes(2, {1, 2, 3, 1, 2, 3, 1, 2})));
  TByteArray2D pixels(2, 4);
  EXPECT_THROW(DecodeLzw(2, data, pixels, TRowOrder::Sequential), EAbort);
  AppHooks::ClearTerminationRequest();
  AppHooks::InstallProcessMessages(nullptr);
  EXPECT_EQ(calls, 2);
  std::vector<int> cells;
  for (int i = 1; i <= pixels.Bytes().Size(); ++i) cells.push_back(pixels.Bytes().GetByte(i));
  EXPECT_EQ(cells, (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0}));  // the first row only
}
