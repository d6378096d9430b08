// The LZW encoder: worked examples code by code, the width steps, the clear of a full
// table, sub-block sizes, and the indexed coder against the plain scan.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/LzwEncoder.h"

namespace {

struct Code {
  std::int32_t code;
  int width;
  bool operator==(const Code&) const = default;
};

// Records what the encoder writes instead of packing it.
struct CodeRecorder {
  std::vector<Code> codes;
  void PutCode(std::int32_t code, std::uint8_t width) { codes.push_back({code, width}); }
  void Finish(std::uint16_t code, std::uint8_t width) { PutCode(code, width); }
};

// The codes of the steps as they are written out; the indexed coder is held to the same
// bytes below.
std::vector<Code> Codes(const std::vector<std::uint8_t>& pixels, std::uint8_t codeSize) {
  CodeRecorder sink;
  auto search = std::make_unique<lzw_detail::LinearSearch>();
  lzw_detail::Encode(pixels.data(), pixels.size(), codeSize, *search, sink);
  return sink.codes;
}

std::unique_ptr<TBigByteArray> Array(const std::vector<std::uint8_t>& pixels) {
  auto a = std::make_unique<TBigByteArray>(static_cast<std::int32_t>(pixels.size()));
  for (std::size_t i = 0; i < pixels.size(); ++i) a->SetByte(static_cast<std::int32_t>(i + 1), pixels[i]);
  return a;
}

std::string Bytes(const TByteBuffer& b) {
  std::string all;
  for (int i = 1; i <= b.ChunkCount(); ++i) all += b.GetChunk(i);
  return all;
}

std::vector<std::uint8_t> RandomPixels(std::size_t n, int colours, std::mt19937& rng) {
  std::vector<std::uint8_t> p(n);
  for (auto& v : p) v = static_cast<std::uint8_t>(rng() % colours);
  return p;
}

// Smooth bands with a little noise: long strings, as in photographs and text pictures.
std::vector<std::uint8_t> PhotoLikePixels(int w, int h, int colours, std::mt19937& rng) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int v = (x / 7 + y / 5) % colours;
      p[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(rng() % 10 == 0 ? rng() % colours : v);
    }
  return p;
}

// Runs of one index, of random lengths: a string in hand, the pair that starts the next
// string and the new pair of a step are then often one and the same.
std::vector<std::uint8_t> RunPixels(std::size_t n, int colours, std::mt19937& rng) {
  std::vector<std::uint8_t> p;
  while (p.size() < n) p.insert(p.end(), std::min<std::size_t>(1 + rng() % 9, n - p.size()), rng() % colours);
  return p;
}

}  // namespace

TEST(LzwEncoder, WorkedExamplesCodeByCodeAndByte) {
  struct Case {
    std::vector<std::uint8_t> pixels;
    std::vector<Code> codes;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{0, 1, 1, 0}, {{4, 3}, {0, 3}, {1, 3}, {1, 3}, {0, 4}, {5, 4}}, "\x44\x02\x05"},
      {{0, 0, 0, 0, 0, 0}, {{4, 3}, {0, 3}, {6, 3}, {7, 3}, {5, 3}}, "\x84\x5F"},
      {{1}, {{4, 3}, {1, 3}, {5, 3}}, "\x4C\x01"},
      {{}, {{4, 3}, {5, 3}}, "\x2C"},  // no pixels: clear, end
  };
  for (const TCodeSearch how : {TCodeSearch::Linear, TCodeSearch::Indexed})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.pixels.size() << " pixels, linear " << (how == TCodeSearch::Linear));
      EXPECT_EQ(Codes(c.pixels, 2), c.codes);
      const auto data = EncodeLzw(*Array(c.pixels), 2, how);
      EXPECT_EQ(Bytes(*data), c.bytes);
      EXPECT_EQ(data->ChunkCount(), 1);
    }
}

TEST(LzwEncoder, WidthsGrowAtTheirCodesAndAFullTableIsClearedAtTwelveBits) {
  std::mt19937 rng(42);
  const auto pixels = RandomPixels(20000, 256, rng);
  const std::vector<Code> codes = Codes(pixels, 8);
  // Counting the first clear as code 1: codes 1 to 256 are 9 bits, code 257 is 10.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(codes[i].width, 9) << i;
  EXPECT_EQ(codes[256].width, 10);
  EXPECT_EQ(codes[0], (Code{256, 9}));
  std::size_t clear = 1;
  while (clear < codes.size() && codes[clear].code != 256) ++clear;
  ASSERT_LT(clear + 1, codes.size());
  EXPECT_EQ(codes[clear - 1].width, 12);
  EXPECT_EQ(codes[clear].width, 12);
  EXPECT_EQ(codes[clear + 1].width, 9);
  // The first table holds 4096 - 258 strings: one per code written after the first pixel.
  EXPECT_EQ(clear - 2, 4096u - 258u);
  EXPECT_EQ(codes.back().code, 257);
}

TEST(LzwEncoder, DataOf255And256BytesSplitIntoSubBlocks) {
  std::mt19937 rng(9);
  const auto all = RandomPixels(400, 256, rng);
  std::vector<std::vector<int>> found(2);
  for (std::size_t n = 1; n <= all.size(); ++n) {
    const auto data = EncodeLzw(*Array({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)}), 8);
    const std::size_t size = Bytes(*data).size();
    if (size != 255 && size != 256) continue;
    std::vector<int> chunks;
    for (int i = 1; i <= data->ChunkCount(); ++i) chunks.push_back(static_cast<int>(data->GetChunk(i).size()));
    found[size - 255] = chunks;
  }
  EXPECT_EQ(found[0], (std::vector<int>{255}));
  EXPECT_EQ(found[1], (std::vector<int>{255, 1}));
}

TEST(LzwEncoder, IndexedSearchWritesTheSameBytesAsTheScan) {
  std::mt19937 rng(2024);
  // Every code size a GIF writer uses, and one it never does.
  for (const auto& [colours, codeSize] : std::vector<std::pair<int, int>>{
           {2, 2}, {3, 2}, {4, 2}, {8, 3}, {16, 4}, {32, 5}, {64, 6}, {100, 7}, {128, 7}, {256, 8}, {2, 9}})
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {17, 3}, {64, 64}, {160, 120}}) {
      const std::size_t n = static_cast<std::size_t>(w) * h;
      for (const auto& pixels : {RandomPixels(n, colours, rng), PhotoLikePixels(w, h, colours, rng),
                                 RunPixels(n, colours, rng)}) {
        const auto flat = Array(pixels);
        ASSERT_EQ(Bytes(*EncodeLzw(*flat, static_cast<std::uint8_t>(codeSize), TCodeSearch::Linear)),
                  Bytes(*EncodeLzw(*flat, static_cast<std::uint8_t>(codeSize), TCodeSearch::Indexed)))
            << colours << " colours, " << w << " x " << h;
      }
    }
}
