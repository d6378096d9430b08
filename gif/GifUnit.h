#pragma once
// One GIF file in memory: header, logical screen, global colour table and its images.
#include <cstdint>
#include <memory>
#include <string>

#include "gif/ColorTbl.h"
#include "gif/DynArrB.h"
#include "gif/GifDecl.h"
#include "platform/core/Classes.h"

class TByteFileReader;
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

private:
  friend class TGifFile;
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

private:
  void ReadHeader(TByteFileReader& file);
  void ReadScreenDescriptor(TByteFileReader& file);
  void UnpackScreenFlags();
  void ReadGlobalColorTable(TByteFileReader& file);
  TObjectList<TExtension> ReadExtensions(TByteFileReader& file, std::uint8_t& blockByte);
};
