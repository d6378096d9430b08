/*
 * Checks the GIF reader by building small files block by block, writing them to a folder and
 * loading them into a TGifFile, whose fields, images, extensions and exceptions are then examined.
 * Many files start with a header, a screen and a two-colour table, add images of three pixels and
 * end with a trailer. The fixture's gif object is reused for repeated loads within a test, so
 * these also show what an earlier load leaves behind. Failure tests look at what was kept as well
 * as at the message.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "support/GifFixtures.h"

namespace {

// Code size 2: Clear, 1, the new code 6 = (1, 1), end: the pixels 1, 1, 1.
const std::string threeOnes = PackCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}});

// Flags 0x80 announce a global table, and the low bits 0 make it 2^(0 + 1) = 2 colours, which
// Table(2) must match.
TGifBuilder Start(const std::string& version = "89a") {
  TGifBuilder b;
  b.Header(version).Screen(3, 1, 0x80).Table(2);
  return b;
}

// Appends to the builder passed in and returns a reference to it, so a caller can chain further
// blocks onto the same bytes.
TGifBuilder& AddImage(TGifBuilder& b) { return b.Descriptor(3, 1, 0x00).Data(2, threeOnes); }

class GifReader : public ::testing::Test {
protected:
  std::string Write(const std::string& bytes) { return folder.Write("picture.gif", bytes); }

  // Returns the message of the expected class E. An exception of another class passes through and
  // fails the test; a load that succeeds is recorded as a failure and gives an empty message.
  template <class E>
  std::string LoadFails(const std::string& bytes) {
    try {
      gif.LoadFromFile(Write(bytes));
    } catch (const E& e) {
      return e.Message();
    }
    ADD_FAILURE() << "no exception of the expected class";
    return {};
  }

  TGifFolder folder;
  TGifFile gif;
};

std::vector<int> Cells(const TByteArray2D& m) {
  std::vector<int> cells;
  for (int i = 1; i <= m.Bytes().Size(); ++i) cells.push_back(m.Bytes().GetByte(i));
  return cells;
}

// Lists the descriptors of this process through Linux's /proc. The count includes the one the
// iterator itself opens, so it serves to compare two calls, not as an absolute number.
std::size_t OpenFileCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace

TEST(GifFileModel, NewFileIsAnEmptyBlackAndWhiteGif87a) {
  TGifFile gif;
  EXPECT_EQ(gif.Signature, "GIF");
  EXPECT_EQ(gif.Version, "87a");
  EXPECT_EQ(gif.ScreenWidth, 0);
  EXPECT_EQ(gif.ScreenFlags, 0);
  EXPECT_TRUE(gif.HasGlobalColorTable);
  EXPECT_EQ(gif.GlobalColorTable.Count, 2);
  EXPECT_EQ(gif.GlobalColorTable.Entries[1], (TColorEntry{255, 255, 255}));
  EXPECT_EQ(gif.BitsPerPixel, 1);
  EXPECT_EQ(gif.Images.Count(), 0);
}

TEST(GifFileModel, SubImageTakesItsSizesFromTheColourCount) {
  struct Case {
    std::uint16_t count;
    int bits;
    int codeSize;
    int tableCount;
    // Tells the default tables apart: white for 2 colours, dark red for 16, dark grey for 256, and
    // black where there is no default.
    TColorEntry entry1;
  };
  const TColorEntry black{0, 0, 0};
  // The bits are the power of two but at least 1, the code size is at least 2, and the table
  // counts 2^bits entries. One colour thus gives 1, 2 and 2; 32 colours give 5, 5 and 32.
  const std::vector<Case> cases{
      {1, 1, 2, 2, {255, 255, 255}}, {2, 1, 2, 2, {255, 255, 255}}, {4, 2, 2, 4, black},
      {8, 3, 3, 8, black},           {16, 4, 4, 16, {128, 0, 0}},   {32, 5, 5, 32, black},
      {256, 8, 8, 256, {1, 1, 1}},
  };
  TGifFile owner;
  for (const Case& c : cases) {
    TGifSubImage image(c.count, owner);
    EXPECT_EQ(image.Owner, &owner);
    EXPECT_EQ(image.BitsPerPixel, c.bits) << c.count;
    EXPECT_EQ(image.CodeSize, c.codeSize) << c.count;
    EXPECT_EQ(image.LocalColorTable.Count, c.tableCount) << c.count;
    EXPECT_EQ(image.LocalColorTable.Entries[1], c.entry1) << c.count;
    EXPECT_EQ(image.ImageFlags, 0);
    EXPECT_EQ(image.Pixels->Columns(), 0);
  }
  for (std::uint16_t bad : {0, 3, 5, 257}) {
    try {
      TGifSubImage image(bad, owner);
      ADD_FAILURE() << bad;
    } catch (const EGifException& e) {
      EXPECT_EQ(e.Message(), "Number of colors (" + std::to_string(bad) + ") wrong; must be a power of 2");
    }
  }
}

TEST_F(GifReader, ReadsEveryFieldOfASmallFile) {
  TGifBuilder b;
  // 0x91 has the table bit set and low bits 1, so 2^(1 + 1) = 4 colours follow. The descriptor's
  // 0x81 says the same for the local table.
  b.Header("87a").Screen(7, 5, 0x91).Table(4);
  b.Descriptor(3, 1, 0x81, 2, 4).Table(4).Data(2, threeOnes).Trailer();
  gif.LoadFromFile(Write(b.Bytes()));
  EXPECT_EQ(gif.Version, "87a");
  EXPECT_EQ(gif.ScreenWidth, 7);
  EXPECT_EQ(gif.ScreenHeight, 5);
  EXPECT_EQ(gif.ScreenFlags, 0x91);
  EXPECT_EQ(gif.BitsPerPixel, 2);
  EXPECT_EQ(gif.GlobalColorTable.Count, 4);
  // Table gives entry i the colour (i, 2i, 3i).
  EXPECT_EQ(gif.GlobalColorTable.Entries[3], (TColorEntry{3, 6, 9}));
  ASSERT_EQ(gif.Images.Count(), 1);
  const TGifSubImage& image = gif.Images[0];
  EXPECT_EQ(image.Owner, &gif);
  EXPECT_EQ(image.Left, 2);
  EXPECT_EQ(image.Top, 4);
  EXPECT_EQ(image.Width, 3);
  EXPECT_EQ(image.Height, 1);
  EXPECT_EQ(image.ImageFlags, 0x81);
  EXPECT_TRUE(image.HasLocalColorTable);
  EXPECT_FALSE(image.Interlaced);
  EXPECT_EQ(image.BitsPerPixel, 2);
  EXPECT_EQ(image.LocalColorTable.Count, 4);
  EXPECT_EQ(image.LocalColorTable.Entries[2], (TColorEntry{2, 4, 6}));
  EXPECT_EQ(image.CodeSize, 2);
  EXPECT_EQ(image.Data->ChunkCount(), 1);
  EXPECT_EQ(Cells(*image.Pixels), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(image.Extensions.Count(), 0);
}

TEST_F(GifReader, AcceptsTheFourVersionSpellingsWhateverTheSignature) {
  for (const char* version : {"87a", "89a", "87A", "89A"}) {
    TGifBuilder b = Start(version);
    AddImage(b).Trailer();
    EXPECT_NO_THROW(gif.LoadFromFile(Write(b.Bytes()))) << version;
  }
  TGifBuilder odd;
  odd.Header("89a", "XYZ").Screen(3, 1, 0x80).Table(2);
  AddImage(odd).Trailer();
  gif.LoadFromFile(Write(odd.Bytes()));
  EXPECT_EQ(gif.Signature, "XYZ");
  EXPECT_EQ(gif.Images.Count(), 1);

  TGifBuilder b = Start("88a");
  EXPECT_EQ(LoadFails<EGifException>(AddImage(b).Trailer().Bytes()), "Gif Version must be 87a or 89a");
}

TEST_F(GifReader, ExtensionsBelongToTheImageThatFollows) {
  TGifBuilder b = Start();
  for (std::uint8_t delay : {10, 20, 30}) AddImage(b.GraphicControl(delay));
  b.Extension(0xFE, "", {"bye"}).Trailer();
  gif.LoadFromFile(Write(b.Bytes()));
  ASSERT_EQ(gif.Images.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(gif.Images[i].Extensions.Count(), 1);
    const TExtension& gce = gif.Images[i].Extensions[0];
    EXPECT_EQ(gce.Kind, TExtensionKind::GraphicControl);
    // The fixed bytes include the leading length and the closing zero: length, flags, delay with
    // its low byte first, transparent index, end. For the second image, with delay 20, they are 04
    // 00 14 00 00 00.
    EXPECT_EQ(gce.Header, std::string("\x04\x00", 2) + static_cast<char>(10 * (i + 1)) + std::string(3, '\0'));
    EXPECT_EQ(gce.SubBlocks, nullptr);
  }
}

TEST_F(GifReader, KeepsTheFixedBytesAndSubBlocksOfEachKind) {
  const std::string appHeader = "\x0BNETSCAPE2.0";
  // The literal is split because a hex escape takes every hex digit that follows and would swallow
  // abcdef.
  const std::string textHeader = "\x0C" "abcdefghijkl";
  TGifBuilder b = Start();
  b.Extension(0xFF, appHeader, {std::string("\x01\x00\x00", 3)});
  b.Extension(0x01, textHeader, {"hello", "world"});
  b.Extension(0xFE, "", {"a comment"});
  AddImage(b).Trailer();
  gif.LoadFromFile(Write(b.Bytes()));
  const TObjectList<TExtension>& ext = gif.Images[0].Extensions;
  ASSERT_EQ(ext.Count(), 3);
  EXPECT_EQ(ext[0].Kind, TExtensionKind::Application);
  EXPECT_EQ(ext[0].Header, appHeader);
  ASSERT_EQ(ext[0].SubBlocks->Count(), 1);
  EXPECT_EQ((*ext[0].SubBlocks)[0], std::string("\x01\x00\x00", 3));
  EXPECT_EQ(ext[1].Kind, TExtensionKind::PlainText);
  EXPECT_EQ(ext[1].Header, textHeader);
  ASSERT_EQ(ext[1].SubBlocks->Count(), 2);
  EXPECT_EQ((*ext[1].SubBlocks)[1], "world");
  EXPECT_EQ(ext[2].Kind, TExtensionKind::Comment);
  EXPECT_EQ(ext[2].Header, "");
  EXPECT_EQ((*ext[2].SubBlocks)[0], "a comment");
}

TEST_F(GifReader, ExtensionsOfUnknownLabelsArePassedOver) {
  TGifBuilder b = Start();
  b.GraphicControl(10);
  // Label 0x2C is also the byte that starts an image, and the data ends with the bytes that start
  // an image, the trailer and an extension. The reader has to pass over them by sub-block length,
  // or it would begin a block inside the data.
  b.Extension(0x2C, "", {"looks like", std::string("\x2C\x3B\x21", 3)});
  b.Extension(0x99, "", {});
  b.Extension(0xFE, "", {"kept"});
  AddImage(b).Extension(0x00, "", {"after the image"}).Trailer();
  gif.LoadFromFile(Write(b.Bytes()));
  ASSERT_EQ(gif.Images.Count(), 1);
  const TObjectList<TExtension>& ext = gif.Images[0].Extensions;
  ASSERT_EQ(ext.Count(), 2);
  EXPECT_EQ(ext[0].Kind, TExtensionKind::GraphicControl);
  EXPECT_EQ(ext[1].Kind, TExtensionKind::Comment);
  EXPECT_EQ(Cells(*gif.Images[0].Pixels), (std::vector<int>{1, 1, 1}));
}

TEST_F(GifReader, TablesThatTheFileDoesNotCarry) {
  // No global table, 256 colours announced: nothing read, the defaults stay.
  TGifBuilder b;
  b.Header().Screen(3, 1, 0x07);
  b.Descriptor(3, 1, 0x02).Data(2, threeOnes).Trailer();
  gif.LoadFromFile(Write(b.Bytes()));
  EXPECT_FALSE(gif.HasGlobalColorTable);
  EXPECT_EQ(gif.BitsPerPixel, 8);
  // The count follows the flags, 2^(7 + 1) = 256, while the entries are still those of a new
  // file's black and white table.
  EXPECT_EQ(gif.GlobalColorTable.Count, 256);
  EXPECT_EQ(gif.GlobalColorTable.Entries[0], (TColorEntry{0, 0, 0}));
  EXPECT_EQ(gif.GlobalColorTable.Entries[1], (TColorEntry{255, 255, 255}));
  EXPECT_EQ(gif.GlobalColorTable.Entries[2], (TColorEntry{0, 0, 0}));
  // The image's own table was made for 256 colours (the grey ramp) and counts 2^3.
  EXPECT_EQ(gif.Images[0].LocalColorTable.Count, 8);
  EXPECT_EQ(gif.Images[0].LocalColorTable.Entries[200], (TColorEntry{200, 200, 200}));

  TGifBuilder sixteen;
  sixteen.Header().Screen(3, 1, 0x83).Table(16);
  sixteen.Descriptor(3, 1, 0x02).Data(2, threeOnes).Trailer();
  gif.LoadFromFile(Write(sixteen.Bytes()));
  const TColorTable& local = gif.Images[0].LocalColorTable;
  // Flags 0x02 set the count to 8, but the table was filled for 16 colours, so entries beyond the
  // count hold defaults too.
  EXPECT_EQ(local.Count, 8);
  EXPECT_EQ(local.Entries[9], (TColorEntry{255, 0, 0}));  // the sixteen standard colours
}

TEST_F(GifReader, FileWithoutImagesAndBytesAfterTheTrailer) {
  gif.LoadFromFile(Write(Start().Trailer().Bytes()));
  EXPECT_EQ(gif.Images.Count(), 0);
  TGifBuilder b = Start();
  AddImage(b).Trailer().Raw("\x99 never read");
  gif.LoadFromFile(Write(b.Bytes()));
  EXPECT_EQ(gif.Images.Count(), 1);
}

TEST_F(GifReader, ShortAndMissingFiles) {
  TGifBuilder b = Start();
  EXPECT_EQ(LoadFails<EInOutError>(AddImage(b).Bytes()), "Read beyond end of file");  // no trailer
  EXPECT_EQ(gif.Images.Count(), 1);  // the completed image stays
  EXPECT_EQ(LoadFails<EInOutError>(""), "Read beyond end of file");
  try {
    gif.LoadFromFile(folder.Path("absent.gif"));
    ADD_FAILURE();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "File not found");
  }
}

TEST_F(GifReader, StrayByteWhereABlockShouldBegin) {
  TGifBuilder b = Start();
  AddImage(b).Raw(std::string(1, '\0')).Trailer();
  // The stray byte is the last but one, just before the trailer, and offsets count from 0.
  const std::size_t offset = b.Bytes().size() - 2;
  EXPECT_EQ(LoadFails<EGifException>(b.Bytes()),
            "Unexpected byte $00 at offset " + std::to_string(offset) + " where a block should begin");
  EXPECT_EQ(gif.Images.Count(), 1);
  EXPECT_EQ(gif.ScreenWidth, 3);
}

TEST_F(GifReader, FailedImageIsNotKeptAndErrorsOfTheDecoderPassThrough) {
  TGifBuilder badCode = Start();
  // With code size 2 the first free code after Clear (4) is 6, so 7 names nothing yet and is
  // refused.
  AddImage(badCode).Descriptor(3, 1, 0).Data(2, PackCodes({{4, 3}, {7, 3}, {7, 3}})).Trailer();
  EXPECT_EQ(LoadFails<EGifException>(badCode.Bytes()), "Bad code");
  EXPECT_EQ(gif.Images.Count(), 1);

  TGifBuilder noData = Start();
  // Code size 2 and at once the closing zero: there is no chunk, so asking for the first one, list
  // index 0, fails.
  noData.Descriptor(3, 1, 0).Raw(std::string("\x02\x00", 2)).Trailer();
  EXPECT_EQ(LoadFails<EStringListError>(noData.Bytes()), "List index out of bounds (0)");
  EXPECT_EQ(gif.Images.Count(), 0);  // the earlier load's images were released
}

TEST_F(GifReader, ImageSizesBeyondThePictureLimitAreRefusedBeforeDecoding) {
  // The data holds a single pixel whatever size is announced, so the size check cannot depend on
  // decoding.
  const std::string onePixel = PackCodes({{4, 3}, {1, 3}, {5, 3}});
  struct Case {
    std::uint16_t width;
    std::uint16_t height;
  };
  // 46340 x 46340 is the largest square whose pixels fit in 32 bits; 8193 x 8192 is one
  // column past the pixel bound.
  for (const Case c : {Case{46340, 46340}, Case{16384, 16384}, Case{8193, 8192}, Case{65535, 65535}}) {
    TGifBuilder b = Start();
    b.Descriptor(c.width, c.height, 0).Data(2, onePixel).Trailer();
    // The pixel bound is 8192 x 8192 = 67108864; 8193 x 8192 has 8192 pixels more.
    EXPECT_EQ(LoadFails<EGifException>(b.Bytes()),
              "The picture size " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                  " is beyond the limit of 65535 pixels a side and 67108864 pixels in all");
    EXPECT_EQ(gif.Images.Count(), 0);
  }
  TGifBuilder longest = Start();
  longest.Descriptor(65535, 1, 0).Data(2, onePixel).Trailer();
  gif.LoadFromFile(Write(longest.Bytes()));
  EXPECT_EQ(gif.Images[0].Pixels->Columns(), 65535);
}

TEST_F(GifReader, CursorAndFileAfterAFailedLoad) {
  std::vector<TCursor> cursors;
  AppHooks::InstallSetCursor([&](TCursor c) { cursors.push_back(c); });
  const std::size_t filesBefore = OpenFileCount();
  // The wrong version makes the load fail once the file is open and its header read.
  TGifBuilder b = Start("88a");
  const std::string path = Write(b.Bytes());
  EXPECT_THROW(gif.LoadFromFile(path), EGifException);
  // The hook refers to the local vector, so it has to be taken out before the test ends.
  AppHooks::InstallSetCursor(nullptr);
  EXPECT_EQ(cursors, (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault}));
  EXPECT_EQ(AppHooks::Cursor(), TCursor::crDefault);
  EXPECT_EQ(OpenFileCount(), filesBefore);
  EXPECT_TRUE(std::filesystem::remove(path));
}
