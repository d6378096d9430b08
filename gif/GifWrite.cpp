// Building images from palette indices and writing GIF87a files.
#include <algorithm>
#include <cstring>

#include "gif/GifUnit.h"
#include "gif/LzwEncoder.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"

namespace {

// Turns matrices of palette indices into GIF images and writes the whole file block by block.
// Adding an image sets up its colour table and enlarges the logical screen; nothing is compressed
// until saving, when each image is encoded just before its blocks go out. The flag bytes are
// packed again from the current fields during saving, and the same bit counts decide how many
// colour entries follow, so flags and tables agree.
constexpr std::uint8_t imageSeparator = 0x2C;
constexpr std::uint8_t trailer = 0x3B;

// Low byte first, whatever the machine's order: 0x0102 goes out as 02 01.
void WriteWord(TByteFileWriter& file, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  file.Write(bytes, sizeof bytes);
}

// The first 2^bits entries: what the flags announce, so a one-entry table goes out as two.
void WriteColorTable(TByteFileWriter& file, const TColorTable& table, std::uint8_t bitsPerPixel) {
  const std::size_t entries = std::min<std::size_t>(std::size_t{1} << bitsPerPixel, table.Entries.size());
  // Entries go out as raw memory, so padding inside one would end up in the file.
  static_assert(sizeof(TColorEntry) == 3);
  file.Write(table.Entries.data(), entries * sizeof(TColorEntry));
}

}  // namespace

// Copies whole rows: position i of the result takes matrix row `row`, both counted from 0.
// Interlaced order carries `pass` from one step to the next; 10 rows come out as 0, 8, 4, 2, 6, 1,
// 3, 5, 7, 9.
std::unique_ptr<TBigByteArray> FlattenPixels(const TByteArray2D& pixels, TRowOrder order) {
  const std::int32_t columns = pixels.Columns();
  const std::int32_t rows = pixels.Rows();
  auto flat = std::make_unique<TBigByteArray>(columns * rows);
  std::int32_t row = 0;
  std::int32_t pass = 1;
  for (std::int32_t i = 0; i < rows; ++i) {
    if (columns > 0)
      std::memcpy(flat->Memory() + static_cast<std::size_t>(i) * columns,
                  pixels.Bytes().Memory() + static_cast<std::size_t>(row) * columns, static_cast<std::size_t>(columns));
    switch (order) {
      case TRowOrder::Sequential: ++row; break;
      case TRowOrder::Interlaced: row = NextInterlacedRow(row, rows, pass); break;
    }
  }
  return flat;
}

// For 16 colours, bits goes from 1 to 4; a count of 1 or 2 leaves 1 as it is.
void GrowBitsPerPixel(std::int32_t count, std::uint8_t& bits) {
  while ((1LL << bits) < count) ++bits;
}

void TGifSubImage::Encode() {
  if (!Interlaced) {
    Data = EncodeLzw(Pixels->Bytes(), CodeSize);  // rows in file order already lie in coding order
    return;
  }
  const auto flat = FlattenPixels(*Pixels, TRowOrder::Interlaced);
  Data = EncodeLzw(*flat, CodeSize);
}

// The low bits hold the table size as bits minus one: a local table of 16 colours without
// interlacing gives 0x80 | 3 = 0x83. Without a local table they stay 0.
void TGifSubImage::PackImageFlags() {
  ImageFlags = static_cast<std::uint8_t>((HasLocalColorTable ? 0x80 : 0) | (Interlaced ? 0x40 : 0) |
                                         (HasLocalColorTable ? BitsPerPixel - 1 : 0));
}

void TGifSubImage::WriteDescriptor(TByteFileWriter& file) {
  PackImageFlags();
  WriteWord(file, Left);
  WriteWord(file, Top);
  WriteWord(file, Width);
  WriteWord(file, Height);
  file.WriteByte(ImageFlags);
}

void TGifSubImage::WriteLocalColorTable(TByteFileWriter& file) {
  if (HasLocalColorTable) WriteColorTable(file, LocalColorTable, BitsPerPixel);
}

void TGifSubImage::WriteData(TByteFileWriter& file) {
  file.WriteByte(CodeSize);
  // Chunks are numbered from 1.
  for (int i = 1; i <= Data->ChunkCount(); ++i) {
    const std::string& chunk = Data->GetChunk(i);
    // The length has a single byte, and 0 would end the data early, so a chunk must hold 1 to 255
    // bytes, as the encoder cuts them.
    file.WriteByte(static_cast<std::uint8_t>(chunk.size()));
    file.Write(chunk.data(), chunk.size());
  }
  file.WriteByte(0);
}

void TGifFile::AddSubImage(TColorTable table, const TByteArray2D& pixels) {
  // Built before any field of the file changes, so a rejected colour count leaves the file
  // untouched.
  auto image = std::make_unique<TGifSubImage>(static_cast<std::uint16_t>(table.Count), *this);
  if (Images.Count() == 0) {
    GlobalColorTable = table;
  } else {
    image->HasLocalColorTable = true;
    image->LocalColorTable = table;
  }
  // Has to precede PackScreenFlags below, which packs this bit count.
  GrowBitsPerPixel(GlobalColorTable.Count, BitsPerPixel);
  image->PackImageFlags();
  image->Pixels = pixels.Clone();
  image->Width = static_cast<std::uint16_t>(pixels.Columns());
  image->Height = static_cast<std::uint16_t>(pixels.Rows());
  Images.Add(std::move(image));
  if (ScreenWidth < pixels.Columns()) ScreenWidth = static_cast<std::uint16_t>(pixels.Columns());
  if (ScreenHeight < pixels.Rows()) ScreenHeight = static_cast<std::uint16_t>(pixels.Rows());
  PackScreenFlags();
}

// With 16 colours and 4 bits per pixel the sum is 0x80 + 0x30 + 3 = 0xB3; the parts occupy
// separate bits.
void TGifFile::PackScreenFlags() {
  int resolution = 0;
  switch (GlobalColorTable.Count) {
    case 1:
    case 2: resolution = 1; break;
    case 16: resolution = 4; break;
    case 256: resolution = 8; break;
    default: throw EGifException("unexpected number of colors");
  }
  ScreenFlags =
      static_cast<std::uint8_t>((HasGlobalColorTable ? 0x80 : 0) + ((resolution - 1) << 4) + (BitsPerPixel - 1));
}

void TGifFile::SaveToFile(const std::string& fileName) {
  THourGlass hourGlass;
  TByteFileWriter file(fileName);
  WriteHeader(file);
  WriteScreenDescriptor(file);
  WriteGlobalColorTable(file);
  for (const auto& image : Images) {
    file.WriteByte(imageSeparator);
    // Replaces Data from Pixels on every save, so changed pixels reach the file; WriteData needs
    // the result.
    image->Encode();
    image->WriteDescriptor(file);
    image->WriteLocalColorTable(file);
    image->WriteData(file);
  }
  file.WriteByte(trailer);
  file.Close();
}

void TGifFile::WriteHeader(TByteFileWriter& file) {
  // The header has three bytes for each part; longer strings are cut so that the screen descriptor
  // stays in place.
  file.Write(Signature.data(), std::min<std::size_t>(Signature.size(), 3));
  file.Write(Version.data(), std::min<std::size_t>(Version.size(), 3));
}

void TGifFile::WriteScreenDescriptor(TByteFileWriter& file) {
  PackScreenFlags();
  WriteWord(file, ScreenWidth);
  WriteWord(file, ScreenHeight);
  file.WriteByte(ScreenFlags);
  file.WriteByte(BackgroundIndex);
  file.WriteByte(AspectRatio);
}

void TGifFile::WriteGlobalColorTable(TByteFileWriter& file) {
  if (HasGlobalColorTable) WriteColorTable(file, GlobalColorTable, BitsPerPixel);
}
