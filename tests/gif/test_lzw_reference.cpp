// The GIF writer against a reference coder of its own: the LZW steps written out plainly,
// with a linear search over a string table of two arrays, and the GIF87a layout byte by
// byte. Nothing of the library's coder or tables is shared.
#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"

namespace {

struct TRefCode {
  int Code;
  int Width;
};

// Where the first table of a run filled: the pixels (0-based) of the cycle that took its
// last code, from the one that started the cycle to the last one its string took.
struct TFillCycle {
  std::size_t First = 0;
  std::size_t Last = 0;
  bool Seen = false;
};

class TRefTable {
public:
  explicit TRefTable(int codeSize) : codeSize_(codeSize) { Reset(); }

  void Reset() {
    width_ = codeSize_ + 1;
    firstFree_ = next_ = (1 << codeSize_) + 2;
    full_ = false;
  }
  void Add(int prefix, int suffix) {
    prefix_[next_] = prefix;
    suffix_[next_] = suffix;
    ++next_;
    if (next_ == 4096)
      full_ = true;
    else if ((1 << width_) < next_)
      ++width_;
  }
  // The string of code followed by pixel: searched from past code (or the first free
  // code) up to the last one added.
  bool Find(int& code, int pixel) const {
    for (int i = std::max(firstFree_, code + 1); i < next_; ++i)
      if (prefix_[i] == code && suffix_[i] == pixel) {
        code = i;
        return true;
      }
    return false;
  }
  int Width() const { return width_; }
  bool Full() const { return full_; }

private:
  int codeSize_;
  int width_ = 0, firstFree_ = 0, next_ = 0;
  bool full_ = false;
  std::vector<int> prefix_ = std::vector<int>(4096), suffix_ = std::vector<int>(4096);
};

std::vector<TRefCode> RefCodes(const std::vector<std::uint8_t>& pixels, int codeSize, TFillCycle* fill = nullptr) {
  const int clear = 1 << codeSize, endOfInformation = clear + 1;
  TRefTable table(codeSize);
  std::vector<TRefCode> codes;
  const auto write = [&](int code) { codes.push_back({code, table.Width()}); };
  const std::size_t n = pixels.size();
  write(clear);
  write(pixels[0]);
  int previous = pixels[0];
  std::size_t k = 1;
  while (k < n) {
    const std::size_t start = k;
    const int pixel = pixels[k++];
    const bool wasFull = table.Full();
    table.Add(previous, pixel);
    int current = pixel;
    while (k < n) {
      if (!table.Find(current, pixels[k])) break;
      ++k;
    }
    write(current);
    previous = current;
    if (fill && !fill->Seen && !wasFull && table.Full()) *fill = {start, k - 1, true};
    if (table.Full() && k < n) {
      write(clear);
      table.Reset();
      write(pixels[k]);
      previous = pixels[k++];
    }
  }
  write(endOfInformation);
  return codes;
}

// Least significant bit first, then cut into sub-blocks of 255 bytes and a last shorter
// one, and the terminator.
std::string RefData(const std::vector<TRefCode>& codes, int codeSize) {
  std::string bytes;
  std::uint32_t pending = 0;
  int count = 0;
  for (const TRefCode& c : codes) {
    pending |= static_cast<std::uint32_t>(c.Code) << count;
    count += c.Width;
    for (; count >= 8; count -= 8, pending >>= 8) bytes += static_cast<char>(pending & 0xFF);
  }
  if (count > 0) bytes += static_cast<char>(pending & 0xFF);
  std::string out(1, static_cast<char>(codeSize));
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, bytes.size() - at);
    out += static_cast<char>(length);
    out += bytes.substr(at, length);
  }
  return out + '\0';
}

void Word(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// Entry i of a table: (i, 3i + 1, 7i + 2), modulo 256.
TColorTable MakeTable(int count) {
  TColorTable t;
  for (int i = 0; i < 256; ++i)
    t.Entries[i] = MakeColorEntry(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i + 1),
                                  static_cast<std::uint8_t>(7 * i + 2));
  t.Count = count;
  return t;
}

void RefTable(std::string& out, int entries) {
  for (int i = 0; i < entries; ++i) {
    out += static_cast<char>(i);
    out += static_cast<char>(3 * i + 1);
    out += static_cast<char>(7 * i + 2);
  }
}

// How the image under test reaches the file: alone, with the global table of 2, 16 or
// 256 colours; or as the second image, after a 1 x 1 one, with a local table of 2^code
// size entries, which every code size from 2 to 8 can have.
enum class TLayout { Global, Second };

struct TImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;  // rows top first
};

std::string RefFile(const TImage& image, int codeSize, TLayout layout) {
  std::string out = "GIF87a";
  const int globalCount = layout == TLayout::Second ? 2 : (codeSize == 2 ? 2 : 1 << codeSize);
  Word(out, image.Width);
  Word(out, image.Height);
  out += static_cast<char>(globalCount == 2 ? 0x80 : globalCount == 16 ? 0xB3 : 0xF7);
  out += '\0';
  out += '\0';
  RefTable(out, globalCount);
  const auto descriptor = [&](int w, int h, int flags) {
    out += static_cast<char>(0x2C);
    Word(out, 0);
    Word(out, 0);
    Word(out, w);
    Word(out, h);
    out += static_cast<char>(flags);
  };
  if (layout == TLayout::Second) {
    descriptor(1, 1, 0);
    out += RefData(RefCodes({0}, 2), 2);
    descriptor(image.Width, image.Height, 0x80 | (codeSize - 1));
    RefTable(out, 1 << codeSize);
  } else {
    descriptor(image.Width, image.Height, 0);
  }
  out += RefData(RefCodes(image.Pixels, codeSize), codeSize);
  return out + ';';
}

std::unique_ptr<TByteArray2D> Matrix(const TImage& image) {
  auto m = std::make_unique<TByteArray2D>(image.Width, image.Height);
  for (int y = 0; y < image.Height; ++y) m->SetRow(y + 1, image.Pixels.data() + std::size_t(y) * image.Width);
  return m;
}

std::string Saved(const TImage& image, int codeSize, TLayout layout, const TPrivateFolder& folder) {
  TGifFile gif;
  if (layout == TLayout::Second) {
    gif.AddSubImage(MakeTable(2), *Matrix({1, 1, {0}}));
    gif.AddSubImage(MakeTable(1 << codeSize), *Matrix(image));
  } else {
    gif.AddSubImage(MakeTable(codeSize == 2 ? 2 : 1 << codeSize), *Matrix(image));
  }
  const std::string path = folder.Path() + "out.gif";
  gif.SaveToFile(path);
  return ReadWholeFile(path);
}

std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
  std::ostringstream s;
  s << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at;
  return s.str();
}

enum class TPattern {
  Noise,    // every pixel drawn at random
  Runs,     // runs of 1 to 40 pixels of one drawn index
  Repeats,  // a drawn sequence of 61 pixels over and over
  Bands,    // diagonal bands with a pixel in ten drawn at random
};

// Indices below colours, which the table of the layout covers.
int Colours(int codeSize, TLayout layout) { return layout == TLayout::Global && codeSize == 2 ? 2 : 1 << codeSize; }

TImage MakeImage(int w, int h, int colours, TPattern pattern, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const auto draw = [&] { return static_cast<std::uint8_t>(rng() % colours); };
  TImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)};
  std::vector<std::uint8_t> motif(61);
  for (auto& v : motif) v = draw();
  std::size_t run = 0;
  std::uint8_t runValue = 0;
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) {
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    switch (pattern) {
      case TPattern::Noise: image.Pixels[i] = draw(); break;
      case TPattern::Runs:
        if (run == 0) {
          run = 1 + rng() % 40;
          runValue = draw();
        }
        --run;
        image.Pixels[i] = runValue;
        break;
      case TPattern::Repeats: image.Pixels[i] = motif[i % motif.size()]; break;
      case TPattern::Bands:
        image.Pixels[i] = rng() % 10 == 0 ? draw() : static_cast<std::uint8_t>((x / 7 + y / 5) % colours);
        break;
    }
  }
  return image;
}

struct TCase {
  int CodeSize;
  TLayout Layout;
  int Width, Height;
  TPattern Pattern;
};

const TCase kCases[] = {
    {2, TLayout::Global, 1, 1, TPattern::Noise},
    {2, TLayout::Second, 1, 1, TPattern::Noise},
    {2, TLayout::Global, 2, 3, TPattern::Noise},
    {8, TLayout::Global, 1, 1, TPattern::Noise},
    {8, TLayout::Global, 7, 5, TPattern::Noise},
    {2, TLayout::Second, 13, 11, TPattern::Runs},
    {3, TLayout::Second, 100, 70, TPattern::Noise},
    {4, TLayout::Global, 161, 121, TPattern::Noise},
    {5, TLayout::Second, 200, 150, TPattern::Runs},
    {6, TLayout::Second, 200, 150, TPattern::Noise},
    {7, TLayout::Second, 233, 177, TPattern::Repeats},
    {8, TLayout::Global, 320, 240, TPattern::Noise},
    {8, TLayout::Global, 641, 479, TPattern::Runs},
    {2, TLayout::Global, 641, 479, TPattern::Noise},
    {4, TLayout::Global, 1920, 1080, TPattern::Repeats},
    {8, TLayout::Global, 1920, 1080, TPattern::Bands},
    {2, TLayout::Second, 1920, 1080, TPattern::Runs},
};

}  // namespace

TEST(LzwReference, SavedFilesAreTheReferenceBytes) {
  TPrivateFolder folder("lzw-reference-");
  std::uint32_t seed = 1;
  for (const TCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "code size " << c.CodeSize << ", " << c.Width << " x " << c.Height
                                    << ", pattern " << static_cast<int>(c.Pattern)
                                    << (c.Layout == TLayout::Second ? ", second image" : ""));
    const TImage image = MakeImage(c.Width, c.Height, Colours(c.CodeSize, c.Layout), c.Pattern, seed++);
    EXPECT_EQ(FirstDifference(Saved(image, c.CodeSize, c.Layout, folder), RefFile(image, c.CodeSize, c.Layout)),
              "");
  }
}

// Inputs cut a few pixels either side of the cycle that takes the table's last code: the
// end code right after the full table's last code, at 12 bits with no clear, and the
// clear followed by a pixel and the end code at the new table's width.
TEST(LzwReference, InputsEndingAroundTheCycleThatFillsTheTable) {
  TPrivateFolder folder("lzw-reference-");
  const std::pair<int, TPattern> inputs[] = {
      {2, TPattern::Noise}, {5, TPattern::Noise}, {7, TPattern::Noise}, {8, TPattern::Noise}, {8, TPattern::Runs}};
  for (const auto& [codeSize, pattern] : inputs) {
    // Two colours at code size 2, which its global table holds too.
    const TImage source = MakeImage(65535, 1, codeSize == 2 ? 2 : 1 << codeSize, pattern, 100u + codeSize);
    TFillCycle fill;
    RefCodes(source.Pixels, codeSize, &fill);
    ASSERT_TRUE(fill.Seen) << "code size " << codeSize;
    for (std::size_t end = fill.First - 2; end <= fill.Last + 3; ++end) {
      const std::size_t count = end + 1;
      SCOPED_TRACE(testing::Message() << "code size " << codeSize << ", pattern " << static_cast<int>(pattern)
                                      << ", " << count << " pixels, cycle " << fill.First << " to " << fill.Last);
      const TImage image{static_cast<int>(count), 1, {source.Pixels.begin(), source.Pixels.begin() + count}};
      // The reference itself reaches both cases.
      const std::vector<TRefCode> codes = RefCodes(image.Pixels, codeSize);
      const int clear = 1 << codeSize;
      const TRefCode& last = codes.back();
      const TRefCode& thirdLast = codes[codes.size() - 3];
      if (end == fill.Last) {
        ASSERT_EQ(last.Width, 12);
        ASSERT_NE(codes[codes.size() - 2].Code, clear);
        ASSERT_NE(thirdLast.Code, clear);
      } else if (end == fill.Last + 1) {
        ASSERT_EQ(thirdLast.Code, clear);
        ASSERT_EQ(thirdLast.Width, 12);
        ASSERT_EQ(last.Width, codeSize + 1);
      }
      for (TLayout layout : {TLayout::Global, TLayout::Second}) {
        const bool globalTable = codeSize == 2 || codeSize == 4 || codeSize == 8;
        if (layout == TLayout::Global && !globalTable) continue;
        EXPECT_EQ(FirstDifference(Saved(image, codeSize, layout, folder), RefFile(image, codeSize, layout)), "");
      }
    }
  }
}
