#pragma once
// One GIF file in memory: header, logical screen, global colour table and its images.
#include <cstdint>
#include <memory>
#include <string>

#include "gif/ColorTbl.h"
#include "gif/DynArrB.h"
#include "gif/GifDecl.h"
#include "gif/LzwDecoder.h"
#include "platform/core/Classes.h"

class TBitmap;
class TMemoryStream;
class TByteFileReader;
class TByteFileWriter;
class TGifFile;

class TGifSubImage : public TObject {
public:
  // Raises EGifException unless colorCount (1 taken as 2) is a power of 2 up to 256.
  TGifSubImage(std::uint16_t colorCount, TGifFile& owner);
  TGifSubImage(const TGifSubImage&) = delete;
  TGifSubImage& operator=(const TGifSubImage&) = delete;
  ~TGifSubImage() override;

  TGifFile* Owner = nullptr;  // not owned
  std::uint8_t CodeSize = 0;
  std::unique_ptr<TByteBuffer> Data;  // one chunk per data sub-block
  std::uint16_t Left = 0;
  std::uint16_t Top = 0;
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint8_t ImageFlags = 0;
  bool Interlaced = false;
  bool HasLocalColorTable = false;
  TObjectList<TExtension> Extensions;  // the blocks that stood before this image
  std::uint8_t BitsPerPixel = 0;
  std::unique_ptr<TByteArray2D> Pixels;  // Width x Height palette indices
  TColorTable LocalColorTable;

  // Fills Pixels from Data.
  void Decode();

  // Writing (GifWrite.cpp).
  // LZW-encodes Pixels into a new Data.
  void Encode();
  void PackImageFlags();

private:
  friend class TGifFile;
  void WriteDescriptor(TByteFileWriter& file);
  void WriteLocalColorTable(TByteFileWriter& file);
  void WriteData(TByteFileWriter& file);
  void ReadFromFile(TByteFileReader& file);
  void ReadDescriptor(TByteFileReader& file);
  void UnpackImageFlags();
  void ReadLocalColorTable(TByteFileReader& file);
  void ReadData(TByteFileReader& file);
};

class TGifFile : public TObject {
public:
  // An empty GIF87a with a black-and-white global table.
  TGifFile();
  TGifFile(const TGifFile&) = delete;
  TGifFile& operator=(const TGifFile&) = delete;
  ~TGifFile() override;

  std::string Signature = "GIF";
  std::string Version = "87a";
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  std::uint8_t ScreenFlags = 0;
  std::uint8_t BackgroundIndex = 0;
  std::uint8_t AspectRatio = 0;
  bool HasGlobalColorTable = true;
  TColorTable GlobalColorTable;
  std::uint8_t BitsPerPixel = 1;
  TObjectList<TGifSubImage> Images;

  // Reads and decodes the whole file. Raises EInOutError for a missing or short file and
  // EGifException for a malformed one; what was read before the failure stays.
  void LoadFromFile(const std::string& fileName);

  // Writing and bitmaps (GifWrite.cpp, GifBitmap.cpp).
  // Appends an image of these palette indices (copied). The first image's table becomes
  // the global table, later ones carry theirs as a local table. Raises EGifException for
  // a count that is not 1 or a power of 2 up to 256 (nothing added), and, once the image
  // is added, for a global table of other than 1, 2, 16 or 256 entries.
  void AddSubImage(TColorTable table, const TByteArray2D& pixels);
  // Writes the file as GIF87a blocks, replacing any file of that name; EInOutError when
  // it cannot be written, EGifException for a global table it cannot announce.
  void SaveToFile(const std::string& fileName);
  void PackScreenFlags();
  // The first image as an 8-bit bitmap with a 256-colour palette; EListError without images.
  std::unique_ptr<TBitmap> AsBitmap() const;

private:
  void WriteHeader(TByteFileWriter& file);
  void WriteScreenDescriptor(TByteFileWriter& file);
  void WriteGlobalColorTable(TByteFileWriter& file);
  void ReadHeader(TByteFileReader& file);
  void ReadScreenDescriptor(TByteFileReader& file);
  void UnpackScreenFlags();
  void ReadGlobalColorTable(TByteFileReader& file);
  TObjectList<TExtension> ReadExtensions(TByteFileReader& file, std::uint8_t& blockByte);
};

// Writing and bitmaps (GifWrite.cpp, GifBitmap.cpp).

// All palette indices as one sequence in the order in which they are encoded.
std::unique_ptr<TBigByteArray> FlattenPixels(const TByteArray2D& pixels, TRowOrder order);

// While 2^bits < count, one bit more; bits never shrink.
void GrowBitsPerPixel(std::int32_t count, std::uint8_t& bits);

// The bitmap's distinct colours in order of first appearance (top row first) into table,
// its count rounded up to 16 or 256 from 3 colours on (the entries beyond the colours
// found become 0), and each pixel's index into a new matrix. Raises EGifException for a
// bitmap of more than 256 colours.
void BitmapToPixels(const TBitmap& bitmap, TColorTable& table, std::unique_ptr<TByteArray2D>& pixels);

// The image as an uncompressed 8-bit Windows BMP image (headers, 256 palette entries,
// rows bottom-up padded to 4 bytes), as TGifFile.AsBitmap loads it.
void WriteBitmapImage(const TGifSubImage& image, TMemoryStream& stream);
