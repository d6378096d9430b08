// Building images and writing GIF87a files: the worked file byte for byte, the flags and
// tables, the failures, and round trips through giflib and through our own reader.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"

namespace {

// A private folder for the files of one test, removed with everything in it.
class TTempFolder {
public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gifwrite-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a
    // string object, not a literal. Each instance thereby gets a folder of its own, and runs side
    // by side do not collide.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TTempFolder() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// Cells run row by row from the top left. Byte positions count from 1, hence the i + 1. Fewer
// cells than columns * rows leave the rest as the constructor made them, so an empty list just
// gives a matrix of the wanted size.
std::unique_ptr<TByteArray2D> Matrix(int columns, int rows, const std::vector<std::uint8_t>& cells) {
  auto m = std::make_unique<TByteArray2D>(columns, rows);
  for (std::size_t i = 0; i < cells.size(); ++i) m->Bytes().SetByte(static_cast<std::int32_t>(i + 1), cells[i]);
  return m;
}

TColorTable Table(std::int32_t count, std::uint32_t seed = 1) {
  TColorTable t;
  std::mt19937 rng(seed);
  // Every entry gets a colour, also those past Count, because a one-entry table is written with
  // its entry 1 as well. The three draws may be evaluated in any order, so tests compare with the
  // table itself, never with fixed colours.
  for (auto& e : t.Entries) e = MakeColorEntry(static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                               static_cast<std::uint8_t>(rng()));
  t.Count = count;
  return t;
}

std::string Saved(TGifFile& gif, const TTempFolder& folder, const std::string& name = "out.gif") {
  gif.SaveToFile(folder.File(name));
  return ReadWholeFile(folder.File(name));
}

// The loop variable is unsigned so that bytes from 0x80 up give an index of 8 to 15 and not a
// negative one. The byte 0x3B comes out as "3B".
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The fixed text for the case without an exception makes a missing failure show up as a plain
// mismatch in EXPECT_EQ. Exceptions outside the Exception hierarchy pass through and fail the
// test.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// One image as giflib decodes it.
struct TDecoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<TColorEntry> colors;  // the image's own map, else the screen's
  bool interlaced = false;
};

// Everything is copied into TDecoded before the handle is closed, since closing frees the rasters
// and colour maps. Failures to open or to decode both surface as runtime_error with giflib's text.
std::vector<TDecoded> DecodeWithGiflib(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) throw std::runtime_error(GifErrorString(error));
  std::vector<TDecoded> images;
  if (DGifSlurp(gif) == GIF_OK) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& s = gif->SavedImages[i];
      TDecoded d{s.ImageDesc.Width, s.ImageDesc.Height,
                 std::vector<std::uint8_t>(s.RasterBits, s.RasterBits + s.ImageDesc.Width * s.ImageDesc.Height),
                 {}, s.ImageDesc.Interlace};
      const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
      for (int c = 0; map && c < map->ColorCount; ++c)
        d.colors.push_back(MakeColorEntry(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue));
      images.push_back(std::move(d));
    }
  } else {
    // The code has to be fetched here: DGifCloseFile frees the structure that holds it.
    error = gif->Error;
  }
  DGifCloseFile(gif, nullptr);
  // Thrown only after the close, so that a file giflib rejects does not leave its handle open.
  if (error != 0) throw std::runtime_error(GifErrorString(error));
  return images;
}

// The braces hold two pointers, which cannot become byte values, so this picks the range
// constructor and copies the whole pixel block.
std::vector<std::uint8_t> Cells(const TByteArray2D& m) {
  return {m.Bytes().Memory(), m.Bytes().Memory() + m.Bytes().Size()};
}

// Linux only: each entry of this directory is one open descriptor. The iterator's own descriptor
// is counted too, which does no harm as long as two results of this function are compared with
// each other.
std::size_t OpenFileCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

}  // namespace

TEST(GifWrite, TwoByTwoBlackAndWhiteFileByteForByte) {
  TTempFolder folder;
  TColorTable table;
  FillBlackAndWhite(table);
  TGifFile gif;
  gif.AddSubImage(table, *Matrix(2, 2, {0, 1, 1, 0}));
  // The data bytes 44 02 05 pack the codes 4 0 1 1 at 3 bits and 0 5 at 4 bits, lowest bit first:
  // 4 + (1 << 6) is 0x44, the second 1 lands on bit 9 and gives 02, and the end code 5 starts at
  // bit 16.
  EXPECT_EQ(Hex(Saved(gif, folder)),
            "47 49 46 38 37 61 02 00 02 00 80 00 00 00 00 00 FF FF FF 2C 00 00 00 00 02 00 02 00 00 02 03 44 02 "
            "05 00 3B");
}

TEST(GifWrite, ScreenFlagsCodeSizeAndTableLengthFollowTheCount) {
  struct Case {
    std::int32_t count;
    std::uint8_t flags;
    std::uint8_t codeSize;
    std::size_t entries;
  };
  TTempFolder folder;
  // With 16 colours the flags are 0x80 for a global table, 3 << 4 for the colour resolution and 3
  // for the table size, each stored as bits minus one: 0xB3. One and two colours both need one
  // bit, yet the code size stays at 2, the least GIF allows.
  for (const Case& c : {Case{1, 0x80, 2, 2}, Case{2, 0x80, 2, 2}, Case{16, 0xB3, 4, 16}, Case{256, 0xF7, 8, 256}}) {
    SCOPED_TRACE(c.count);
    const TColorTable table = Table(c.count);
    TGifFile gif;
    gif.AddSubImage(table, *Matrix(3, 1, {0, 0, 0}));
    const std::string file = Saved(gif, folder);
    // The signature takes 6 bytes and the screen size 4, which puts the flags at offset 10 and the
    // colour table at 13.
    EXPECT_EQ(static_cast<std::uint8_t>(file[10]), c.flags);
    // The whole table is written, a one-entry table as two: its entry 1 as it is held.
    EXPECT_EQ(file.substr(13, 3 * c.entries),
              std::string(reinterpret_cast<const char*>(table.Entries.data()), 3 * c.entries));
    EXPECT_EQ(file[13 + 3 * c.entries], '\x2C');
    // The image descriptor is 10 bytes long, so the code size follows at 13 + 10 plus the table.
    EXPECT_EQ(static_cast<std::uint8_t>(file[23 + 3 * c.entries]), c.codeSize);
    EXPECT_EQ(file.back(), '\x3B');
    const std::vector<TDecoded> decoded = DecodeWithGiflib(folder.File("out.gif"));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].pixels, (std::vector<std::uint8_t>{0, 0, 0}));
  }
}

TEST(GifWrite, GrowBitsPerPixelOnlyGrows) {
  struct Case {
    std::int32_t count;
    std::uint8_t before, after;
  };
  // 16 colours fit in 4 bits and 17 need 5. The last two cases start above what their count needs
  // and must keep their value, as one screen setting serves several images.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 1, 2}, Case{16, 1, 4}, Case{17, 1, 5}, Case{256, 1, 8},
                        Case{2, 4, 4}, Case{0, 3, 3}}) {
    std::uint8_t bits = c.before;
    GrowBitsPerPixel(c.count, bits);
    EXPECT_EQ(bits, c.after) << c.count << " from " << int{c.before};
  }
}

TEST(GifWrite, SecondImageCarriesItsLocalTableAndEnlargesTheScreen) {
  TTempFolder folder;
  TColorTable first;
  FillBlackAndWhite(first);
  const TColorTable second = Table(16, 5);
  TGifFile gif;
  gif.AddSubImage(first, *Matrix(2, 1, {1, 0}));
  std::vector<std::uint8_t> cells(4 * 3);
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(i);
  gif.AddSubImage(second, *Matrix(4, 3, cells));
  // The screen takes the larger extent of the two images, 2 x 1 and 4 x 3, while the global table
  // and the screen flags stay those of the first.
  EXPECT_EQ(gif.ScreenWidth, 4);
  EXPECT_EQ(gif.ScreenHeight, 3);
  EXPECT_EQ(gif.ScreenFlags, 0x80);
  EXPECT_EQ(gif.GlobalColorTable.Count, 2);
  // 0x80 announces a local table and the low bits hold its size as bits minus one, 3 for 16
  // colours.
  EXPECT_EQ(gif.Images[1].ImageFlags, 0x83);

  const std::string file = Saved(gif, folder);
  // The first image ends its data with 0x00; the second descriptor follows.
  const std::size_t second0 = file.find(std::string("\x2C\x00\x00\x00\x00\x04\x00\x03\x00", 9));
  ASSERT_NE(second0, std::string::npos);
  EXPECT_EQ(static_cast<std::uint8_t>(file[second0 + 9]), 0x83);
  EXPECT_EQ(file.substr(second0 + 10, 48), std::string(reinterpret_cast<const char*>(second.Entries.data()), 48));
  // 10 descriptor bytes and 16 * 3 table bytes come before it.
  EXPECT_EQ(file[second0 + 58], '\x04');  // code size

  const std::vector<TDecoded> decoded = DecodeWithGiflib(folder.File("out.gif"));
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].pixels, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(decoded[1].pixels, cells);
  EXPECT_EQ(decoded[1].colors, std::vector<TColorEntry>(second.Entries.begin(), second.Entries.begin() + 16));
}

TEST(GifWrite, CountsItCannotWriteAreRefused) {
  TTempFolder folder;
  {
    TGifFile gif;
    EXPECT_EQ(MessageOf([&] { gif.AddSubImage(Table(0), *Matrix(0, 0, {})); }),
              "Number of colors (0) wrong; must be a power of 2");
    EXPECT_EQ(MessageOf([&] { gif.AddSubImage(Table(3), *Matrix(1, 1, {0})); }),
              "Number of colors (3) wrong; must be a power of 2");
    // Both counts are turned down before anything is stored, so the object is as it was when
    // created.
    EXPECT_EQ(gif.Images.Count(), 0);
    EXPECT_EQ(gif.ScreenWidth, 0);
  }
  // These are powers of 2 and get past the first check. The refusal comes once the image is in the
  // list and the screen has its size, which is why Count is 1 below and a later save raises the
  // same message.
  for (const std::int32_t count : {4, 8}) {
    TGifFile gif;
    EXPECT_EQ(MessageOf([&] { gif.AddSubImage(Table(count), *Matrix(2, 2, {0, 1, 2, 3})); }),
              "unexpected number of colors");
    EXPECT_EQ(gif.Images.Count(), 1);
    EXPECT_EQ(gif.ScreenWidth, 2);
    EXPECT_EQ(MessageOf([&] { gif.SaveToFile(folder.File("bad.gif")); }), "unexpected number of colors");
    EXPECT_EQ(ReadWholeFile(folder.File("bad.gif")), "GIF87a");  // the header went out first
    EXPECT_EQ(AppHooks::Cursor(), TCursor::crDefault);
  }
}

TEST(GifWrite, AFileThatCannotBeCreatedRaisesAnInOutError) {
  TTempFolder folder;
  TGifFile gif;
  gif.AddSubImage(Table(2), *Matrix(1, 1, {1}));
  EXPECT_THROW(gif.SaveToFile(folder.File("missing/out.gif")), EInOutError);
  EXPECT_EQ(AppHooks::Cursor(), TCursor::crDefault);
}

TEST(GifWrite, SavingShowsTheHourglassAndClosesTheFileWhateverTheOutcome) {
  TTempFolder folder;
  struct Case {
    const char* name;
    std::int32_t count;  // 4 cannot be announced in the screen flags
    bool fails;
  };
  for (const Case& c : {Case{"saved", 2, false}, Case{"refused after the header", 4, true}}) {
    SCOPED_TRACE(c.name);
    TGifFile gif;
    // With 4 colours the call raises but leaves the image in the list. Swallowing the exception
    // lets the test reach the save, whose failure is the one of interest.
    try {
      gif.AddSubImage(Table(c.count), *Matrix(2, 1, {0, 1}));
    } catch (const EGifException&) {
    }
    std::vector<TCursor> cursors;
    // Installed after AddSubImage, so that only the cursor changes of the save are recorded.
    AppHooks::InstallSetCursor([&](TCursor cursor) { cursors.push_back(cursor); });
    const std::size_t filesBefore = OpenFileCount();
    bool raised = false;
    try {
      gif.SaveToFile(folder.File("out.gif"));
    } catch (const EGifException&) {
      raised = true;
    }
    // The hook refers to the local vector and must be gone before that vector is.
    AppHooks::InstallSetCursor(nullptr);
    EXPECT_EQ(raised, c.fails);
    EXPECT_EQ(cursors, (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault}));
    EXPECT_EQ(OpenFileCount(), filesBefore);
    // remove returns true only if there was a file, so this checks that it exists and also clears
    // the folder for the next case.
    EXPECT_TRUE(std::filesystem::remove(folder.File("out.gif")));  // a partly written file stays
  }
}

TEST(GifWrite, SavingTwiceGivesIdenticalFilesAndKeepsTheCallersData) {
  TTempFolder folder;
  TColorTable table = Table(256, 3);
  auto pixels = Matrix(40, 30, {});
  std::mt19937 rng(8);
  for (int i = 1; i <= 40 * 30; ++i) pixels->Bytes().SetByte(i, static_cast<std::uint8_t>(rng()));
  TGifFile gif;
  gif.AddSubImage(table, *pixels);
  // The sum wraps at a byte, 255 becoming 0, and the cast in the last check wraps it back, so the
  // comparison holds for any random value.
  pixels->SetCell(1, 1, static_cast<std::uint8_t>(pixels->GetCell(1, 1) + 1));  // the image holds its own copy
  const std::string once = Saved(gif, folder, "a.gif");
  const std::string twice = Saved(gif, folder, "b.gif");
  EXPECT_EQ(once, twice);
  EXPECT_EQ(DecodeWithGiflib(folder.File("a.gif"))[0].pixels[0], static_cast<std::uint8_t>(pixels->GetCell(1, 1) - 1));
}

TEST(GifWrite, InterlacedImagesAreFlattenedInPassOrder) {
  const auto m = Matrix(2, 10, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9});
  const auto flat = FlattenPixels(*m, TRowOrder::Interlaced);
  std::vector<std::uint8_t> rows;
  // Both pixels of a row carry the row's number, so every second byte, starting with byte 1, names
  // the row. The passes take rows 0 and 8, then 4, then 2 and 6, then the odd ones.
  for (int i = 1; i <= flat->Size(); i += 2) rows.push_back(flat->GetByte(i));
  EXPECT_EQ(rows, (std::vector<std::uint8_t>{0, 8, 4, 2, 6, 1, 3, 5, 7, 9}));

  // giflib puts an interlaced image back in picture order.
  TTempFolder folder;
  TGifFile gif;
  gif.AddSubImage(Table(16), *m);
  gif.Images[0].Interlaced = true;
  const std::string file = Saved(gif, folder);
  // 13 bytes of header, 48 of table and 9 into the descriptor lead to the image flags. 0x40 is the
  // interlace bit alone, as the first image uses the global table.
  EXPECT_EQ(static_cast<std::uint8_t>(file[13 + 48 + 9]), 0x40);
  const std::vector<TDecoded> decoded = DecodeWithGiflib(folder.File("out.gif"));
  EXPECT_TRUE(decoded[0].interlaced);
  EXPECT_EQ(decoded[0].pixels, Cells(*m));
}

TEST(GifWrite, RoundTripsThroughGiflibAndOurReader) {
  struct Case {
    int colours;  // distinct indices used
    int width, height;
    bool photoLike;
  };
  const std::vector<Case> cases = {
      {1, 1, 1, false},      {2, 1, 1, false},      {2, 7, 3, false},     {3, 31, 17, false},
      {16, 64, 64, false},   {16, 200, 150, true},  {17, 97, 41, false},  {200, 256, 256, true},
      {256, 300, 200, false}, {256, 1920, 1080, true}, {16, 1920, 1080, false},
  };
  TTempFolder folder;
  // One generator runs through all cases, so adding or moving a case changes the pixels of those
  // after it.
  std::mt19937 rng(99);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours, " << c.width << " x " << c.height);
    // Rounds up to a count the writer accepts: 3 becomes 16, while 17 and 200 become 256. The
    // unused entries must survive the trip too.
    const std::int32_t count = c.colours <= 2 ? c.colours : c.colours <= 16 ? 16 : 256;
    auto pixels = std::make_unique<TByteArray2D>(c.width, c.height);
    std::uint8_t* p = pixels->Bytes().Memory();
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x, ++p) {
        // Photo-like images are slanted bands 9 pixels wide with about one pixel in 16 random,
        // which gives the coder long strings. The others are random throughout and fill its table
        // quickly.
        const bool noise = !c.photoLike || rng() % 16 == 0;
        *p = static_cast<std::uint8_t>(noise ? rng() % c.colours : ((x + y / 3) / 9) % c.colours);
      }
    const TColorTable table = Table(count, static_cast<std::uint32_t>(c.colours));
    TGifFile gif;
    gif.AddSubImage(table, *pixels);
    gif.SaveToFile(folder.File("round.gif"));

    const std::vector<TDecoded> decoded = DecodeWithGiflib(folder.File("round.gif"));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].width, c.width);
    EXPECT_EQ(decoded[0].height, c.height);
    // Compared inside EXPECT_TRUE so that a failure does not try to print the pixels, over two
    // million in the largest case.
    EXPECT_TRUE(decoded[0].pixels == Cells(*pixels));
    const std::size_t written = count == 1 ? 2 : static_cast<std::size_t>(count);
    EXPECT_EQ(decoded[0].colors, std::vector<TColorEntry>(table.Entries.begin(), table.Entries.begin() + written));

    TGifFile back;
    back.LoadFromFile(folder.File("round.gif"));
    ASSERT_EQ(back.Images.Count(), 1);
    EXPECT_TRUE(Cells(*back.Images[0].Pixels) == Cells(*pixels));
    for (std::size_t i = 0; i < written; ++i) ASSERT_EQ(back.GlobalColorTable.Entries[i], table.Entries[i]) << i;
  }
}
