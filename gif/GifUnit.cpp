/*
 * Reads a GIF file from front to back into a TGifFile and its images. LoadFromFile takes the
 * header, screen descriptor and global colour table, then goes from block to block by the byte
 * that starts each one. That byte is always read ahead: ReadExtensions is given it and leaves
 * behind the first one that does not start an extension. Extensions are collected until an image
 * follows, which then owns them. Each image reads its own descriptor, table and data and decodes
 * its pixels before it joins Images.
 */
#include "gif/GifUnit.h"

#include <cstdio>

#include "gif/LzwDecoder.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/PictureLimits.h"

namespace {

constexpr std::uint8_t extensionIntroducer = 0x21;
constexpr std::uint8_t imageSeparator = 0x2C;
constexpr std::uint8_t trailer = 0x3B;

// Low byte first: 0x2C, 0x01 is 300.
std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::string ReadString(TByteFileReader& file, std::size_t length) {
  std::string bytes(length, '\0');
  file.ReadExact(bytes.data(), length);
  return bytes;
}

// Count must be set from the flags beforehand; they allow 2 to 256 entries, so the read stays
// inside the array. Entries above Count are not touched.
void ReadColorTable(TByteFileReader& file, TColorTable& table) {
  file.ReadExact(table.Entries.data(), static_cast<std::size_t>(table.Count) * 3);
}

// Each sub-block is a length byte from 1 to 255 and that many bytes; length 0 ends the list. An
// immediate 0 gives an empty list, not null.
std::unique_ptr<TStringList> ReadSubBlocks(TByteFileReader& file) {
  auto blocks = std::make_unique<TStringList>();
  for (std::uint8_t n = file.ReadByte(); n != 0; n = file.ReadByte()) blocks->Add(ReadString(file, n));
  return blocks;
}

std::string HexByte(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

void SkipSubBlocks(TByteFileReader& file) {
  // A length byte cannot announce more than 255.
  char bytes[255];
  for (std::uint8_t n = file.ReadByte(); n != 0; n = file.ReadByte()) file.ReadExact(bytes, n);
}

// Reads the payload after the label: fixed header bytes, then data sub-blocks. A label of
// no known kind is still a well-formed block: its sub-blocks are passed over and it is not
// kept (null).
std::unique_ptr<TExtension> ReadExtension(TByteFileReader& file, std::uint8_t label) {
  auto extension = std::make_unique<TExtension>();
  switch (label) {
    case 0xF9:  // graphic control: its six bytes end with the block terminator
      extension->Kind = TExtensionKind::GraphicControl;
      extension->Header = ReadString(file, 6);
      // The terminator has been read already; going on to ReadSubBlocks would take the next
      // block's first byte for a length.
      return extension;
    case 0x01:
      extension->Kind = TExtensionKind::PlainText;
      extension->Header = ReadString(file, 13);
      break;
    case 0xFF:
      extension->Kind = TExtensionKind::Application;
      extension->Header = ReadString(file, 12);
      break;
    case 0xFE:
      extension->Kind = TExtensionKind::Comment;
      break;
    default:
      SkipSubBlocks(file);
      return nullptr;
  }
  extension->SubBlocks = ReadSubBlocks(file);
  return extension;
}

}  // namespace

// The count must be a power of 2 from 2 to 256, with 1 taken as 2. Owner is a plain pointer, since
// the global colour table is looked up through it, so the file object must outlive the image.
TGifSubImage::TGifSubImage(std::uint16_t colorCount, TGifFile& owner)
    : Owner(&owner), Data(std::make_unique<TByteBuffer>()), Pixels(std::make_unique<TByteArray2D>(0, 0)) {
  if (colorCount == 1) colorCount = 2;
  switch (colorCount) {
    case 2: BitsPerPixel = 1; break;
    case 4: BitsPerPixel = 2; break;
    case 8: BitsPerPixel = 3; break;
    case 16: BitsPerPixel = 4; break;
    case 32: BitsPerPixel = 5; break;
    case 64: BitsPerPixel = 6; break;
    case 128: BitsPerPixel = 7; break;
    case 256: BitsPerPixel = 8; break;
    default:
      throw EGifException("Number of colors (" + std::to_string(colorCount) + ") wrong; must be a power of 2");
  }
  // The LZW code size of a GIF is at least 2, even for two colours.
  CodeSize = BitsPerPixel == 1 ? 2 : BitsPerPixel;
  SetColorCount(LocalColorTable, colorCount);
  // Packing the flags of a new image (no local table, not interlaced) gives 0.
  ImageFlags = 0;
}

TGifSubImage::~TGifSubImage() = default;

// Pixels must already have the image's width and height, and Data its chunks.
void TGifSubImage::Decode() {
  DecodeLzw(CodeSize, *Data, *Pixels, Interlaced ? TRowOrder::Interlaced : TRowOrder::Sequential);
}

// The steps follow the order of the bytes in the file, and the image separator has been consumed
// by the caller. Pixels can be made only once the descriptor has given the size, and decoding
// needs both Pixels and Data.
void TGifSubImage::ReadFromFile(TByteFileReader& file) {
  ReadDescriptor(file);
  // A few bytes of descriptor may announce gigabytes of pixels.
  if (!PictureSizeFits(Width, Height)) throw EGifException(PictureSizeMessage(Width, Height));
  ReadLocalColorTable(file);
  Pixels = std::make_unique<TByteArray2D>(Width, Height);
  ReadData(file);
  Decode();
}

void TGifSubImage::ReadDescriptor(TByteFileReader& file) {
  std::uint8_t d[9];
  file.ReadExact(d, sizeof d);
  Left = Word(d);
  Top = Word(d + 2);
  Width = Word(d + 4);
  Height = Word(d + 6);
  ImageFlags = d[8];
  UnpackImageFlags();
}

// Flags 0xC1 mean a local table, interlaced rows, 2 bits per pixel and 4 entries. Count is set
// even without a local table, replacing the one from the constructor.
void TGifSubImage::UnpackImageFlags() {
  HasLocalColorTable = (ImageFlags & 0x80) != 0;
  Interlaced = (ImageFlags & 0x40) != 0;
  BitsPerPixel = static_cast<std::uint8_t>((ImageFlags & 7) + 1);
  LocalColorTable.Count = 1 << BitsPerPixel;
}

void TGifSubImage::ReadLocalColorTable(TByteFileReader& file) {
  if (HasLocalColorTable) ReadColorTable(file, LocalColorTable);
}

// The code size from the file replaces the constructor's. Chunks are appended to Data, so this
// expects an image that has not been read before.
void TGifSubImage::ReadData(TByteFileReader& file) {
  CodeSize = file.ReadByte();
  for (std::uint8_t n = file.ReadByte(); n != 0; n = file.ReadByte()) Data->AddChunk(ReadString(file, n));
}

TGifFile::TGifFile() { SetColorCount(GlobalColorTable, 2); }

TGifFile::~TGifFile() = default;

// Earlier images are dropped before the file is opened, so a failed load does not bring them back.
// Images completed before an error stay in Images.
void TGifFile::LoadFromFile(const std::string& fileName) {
  THourGlass hourGlass;
  Images.Clear();
  TByteFileReader file(fileName);
  ReadHeader(file);
  ReadScreenDescriptor(file);
  ReadGlobalColorTable(file);
  std::uint8_t blockByte = file.ReadByte();
  while (blockByte != trailer) {
    // Extensions with no image after them, as just before the trailer, are released at the end of
    // this turn.
    TObjectList<TExtension> extensions = ReadExtensions(file, blockByte);
    if (blockByte == imageSeparator) {
      auto image = std::make_unique<TGifSubImage>(static_cast<std::uint16_t>(GlobalColorTable.Count), *this);
      image->Extensions = std::move(extensions);
      // If this raises, the unfinished image is destroyed and never enters Images.
      image->ReadFromFile(file);
      Images.Add(std::move(image));
      blockByte = file.ReadByte();
    } else if (blockByte != trailer) {
      // Anything else where a block begins would leave the reader without a way on.
      throw EGifException("Unexpected byte $" + HexByte(blockByte) + " at offset " +
                          std::to_string(file.Position() - 1) + " where a block should begin");
    }
  }
}

void TGifFile::ReadHeader(TByteFileReader& file) {
  const std::string header = ReadString(file, 6);
  Signature = header.substr(0, 3);
  Version = header.substr(3, 3);
  if (Version != "87a" && Version != "89a" && Version != "87A" && Version != "89A") {
    throw EGifException("Gif Version must be 87a or 89a");
  }
}

void TGifFile::ReadScreenDescriptor(TByteFileReader& file) {
  std::uint8_t d[7];
  file.ReadExact(d, sizeof d);
  ScreenWidth = Word(d);
  ScreenHeight = Word(d + 2);
  ScreenFlags = d[4];
  BackgroundIndex = d[5];
  AspectRatio = d[6];
  UnpackScreenFlags();
}

// Flags 0x81 mean a global table with 2 bits per pixel, so 4 entries or 12 bytes to read.
void TGifFile::UnpackScreenFlags() {
  HasGlobalColorTable = (ScreenFlags & 0x80) != 0;
  BitsPerPixel = static_cast<std::uint8_t>((ScreenFlags & 7) + 1);
  GlobalColorTable.Count = 1 << BitsPerPixel;
}

// Without a table in the file the entries stay as they were; in a new object the first two are
// black and white.
void TGifFile::ReadGlobalColorTable(TByteFileReader& file) {
  if (HasGlobalColorTable) ReadColorTable(file, GlobalColorTable);
}

TObjectList<TExtension> TGifFile::ReadExtensions(TByteFileReader& file, std::uint8_t& blockByte) {
  TObjectList<TExtension> extensions;
  while (blockByte == extensionIntroducer) {
    // An unknown label comes back as null and is left out, but its bytes have been consumed.
    if (auto extension = ReadExtension(file, file.ReadByte())) extensions.Add(std::move(extension));
    blockByte = file.ReadByte();
  }
  return extensions;
}
