// Files made here with giflib's encoder, re-cut and damaged, decode to exactly the
// palette indices that giflib's decoder gives, or fail with one of the library's own
// exceptions.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "support/GifFixtures.h"

namespace {

std::string KeepData(const std::string& gif, std::size_t bytes) {
  return RewriteImageData(gif, [&](int, const std::string& data) { return data.substr(0, bytes); }, {255});
}

// Damaged data may hold what giflib never looks at (codes after the last pixel, a Clear
// code right before the end code), which our decoder refuses.
enum class TDamage { None, Allowed };

class GifCorpus : public ::testing::Test {
protected:
  // Loads bytes with our reader; true when it loaded, false when it raised one of the
  // library's exceptions (anything else escapes and fails the test).
  bool Load(TGifFile& gif, const std::string& bytes) {
    try {
      gif.LoadFromFile(folder.Write("corpus.gif", bytes));
      return true;
    } catch (const Exception& e) {
      lastError = e.Message();
      return false;
    }
  }

  // Every row that giflib completed holds giflib's indices; when giflib read the whole
  // file, ours must have too.
  void ExpectSameAsGiflib(const std::string& bytes, const std::string& name, TDamage damage = TDamage::None) {
    const TGiflibDecoded reference = GiflibDecode(bytes);
    TGifFile gif;
    const bool loaded = Load(gif, bytes);
    if (reference.Complete && damage == TDamage::Allowed && !loaded) {
      EXPECT_TRUE(lastError == "Bad code" || lastError == "Dynamic array index out of bounds")
          << name << ": " << lastError;
    } else if (reference.Complete) {
      ASSERT_TRUE(loaded) << name << ": " << lastError;
      ASSERT_EQ(gif.Images.Count(), static_cast<int>(reference.Images.size())) << name;
    }
    const int images = std::min(gif.Images.Count(), static_cast<int>(reference.Images.size()));
    for (int i = 0; i < images; ++i) {
      const TGiflibDecodedImage& want = reference.Images[static_cast<std::size_t>(i)];
      const TByteArray2D& got = *gif.Images[i].Pixels;
      ASSERT_EQ(got.Columns(), want.Width) << name;
      ASSERT_EQ(got.Rows(), want.Height) << name;
      for (int y = 0; y < want.Height; ++y) {
        if (!want.RowDone[static_cast<std::size_t>(y)]) continue;
        const std::uint8_t* row = got.Bytes().Memory() + static_cast<std::size_t>(y) * static_cast<std::size_t>(want.Width);
        const std::vector<std::uint8_t> ours(row, row + want.Width);
        const auto first = want.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * want.Width;
        ASSERT_EQ(ours, std::vector<std::uint8_t>(first, first + want.Width)) << name << ", image " << i << ", row " << y;
      }
    }
  }

  TGifFolder folder;
  std::string lastError;
};

}  // namespace

TEST_F(GifCorpus, GiflibFilesDecodeToGiflibsIndices) {
  for (const TNamedGif& gif : GiflibCorpus()) ExpectSameAsGiflib(gif.Bytes, gif.Name);
}

TEST_F(GifCorpus, SubBlockLengthsDoNotMatter) {
  const std::vector<std::vector<int>> cuts{{1}, {2, 3}, {17}, {100, 1}, {254}, {255}, {128, 255, 1}};
  for (const TNamedGif& gif : GiflibCorpus()) {
    for (const std::vector<int>& lengths : cuts) {
      const std::string recut = RewriteImageData(gif.Bytes, [](int, const std::string& d) { return d; }, lengths);
      ExpectSameAsGiflib(recut, gif.Name + " cut at " + std::to_string(lengths.front()));
    }
  }
}

TEST_F(GifCorpus, ImagesWhoseDataEndsEarly) {
  const std::string large = GiflibEncode(SingleImageFile(PhotoLikeImage(200, 150, 8, 6)));
  for (std::size_t kept : {1u, 2u, 10u, 255u, 256u, 5000u, 12345u}) {
    ExpectSameAsGiflib(KeepData(large, kept), "large picture keeping " + std::to_string(kept));
  }
  TGifFile gif;
  const std::string interlaced = GiflibCorpus()[15].Bytes;  // 8 bits, interlaced
  EXPECT_TRUE(Load(gif, KeepData(interlaced, 300)));
  ExpectSameAsGiflib(KeepData(interlaced, 300), "interlaced keeping 300");
  // No data at all: the image has no sub-block to read.
  EXPECT_THROW(TGifFile().LoadFromFile(folder.Write("empty.gif", KeepData(large, 0))), EStringListError);
}

TEST_F(GifCorpus, EveryTruncationEndsWithReadBeyondEndOfFile) {
  const std::string whole = GiflibEncode(GiflibSeveralImages(1));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    TGifFile gif;
    try {
      gif.LoadFromFile(folder.Write("cut.gif", whole.substr(0, length)));
      ADD_FAILURE() << "loaded at length " << length;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "Read beyond end of file") << length;
    }
  }
}

TEST_F(GifCorpus, FlippedDataBytesNeverEscapeTheLibrary) {
  const std::string original = GiflibEncode(GiflibSeveralImages());
  std::mt19937 random(2024);
  for (int round = 0; round < 400; ++round) {
    const auto damage = [&](int, const std::string& data) {
      std::string d = data;
      for (int flips = 1 + static_cast<int>(random() % 3); flips > 0; --flips) {
        d[random() % d.size()] ^= static_cast<char>(1 + random() % 255);
      }
      return d;
    };
    ExpectSameAsGiflib(RewriteImageData(original, damage, {255}), "round " + std::to_string(round), TDamage::Allowed);
  }
}

TEST_F(GifCorpus, ManyRowsAndLongRows) {
  // More pixels than the decoder holds between rows at once (64 KiB), in narrow, wide and
  // interlaced rows, and strings that straddle rows.
  struct Case {
    int width;
    int height;
    bool interlaced;
  };
  for (const Case c : {Case{3, 30000, false}, Case{65535, 2, false}, Case{640, 480, true}, Case{1001, 300, false}}) {
    TGiflibImage image = PhotoLikeImage(c.width, c.height, 4, 9);
    for (std::size_t i = 0; i < image.Pixels.size(); i += 5000) std::fill_n(image.Pixels.begin() + i, std::min<std::size_t>(3000, image.Pixels.size() - i), 3);
    image.Interlaced = c.interlaced;
    ExpectSameAsGiflib(GiflibEncode(SingleImageFile(image)), std::to_string(c.width) + " x " + std::to_string(c.height));
  }
}
