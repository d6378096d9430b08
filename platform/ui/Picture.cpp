#include "platform/ui/Picture.h"

#include <QImage>
#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <filesystem>

#include "platform/core/Classes.h"
#include "platform/core/FileIO.h"

namespace {

std::string LowerExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  // The lambda takes an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 are where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::unique_ptr<TBitmap> LoadBmp(const std::string& fileName) {
  const std::string bytes = ReadWholeFile(fileName);
  TMemoryStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.SetPosition(0);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromStream(stream);
  return bitmap;
}

// An icon's transparent pixels show white, the colour of a new card.
std::unique_ptr<TBitmap> LoadIcon(const std::string& fileName) {
  // Read as every input file is, so that only a regular file is opened; raises the file error.
  QByteArray bytes = QByteArray::fromStdString(ReadWholeFile(fileName));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ico");
  QImage image;
  if (!reader.read(&image)) throw EInvalidGraphic("Icon image is not valid: " + reader.errorString().toStdString());
  image = image.convertToFormat(QImage::Format_ARGB32);
  auto bitmap = std::make_unique<TBitmap>(image.width(), image.height(), TPixelFormat::pf24bit);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      const int alpha = qAlpha(pixel);
      auto over = [alpha](int c) { return (c * alpha + 255 * (255 - alpha)) / 255; };
      bitmap->PutPixel(x, y, over(qRed(pixel)) | over(qGreen(pixel)) << 8 | over(qBlue(pixel)) << 16);
    }
  }
  return bitmap;
}

}  // namespace

std::unique_ptr<TBitmap> LoadPictureFile(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".bmp") return LoadBmp(fileName);
  if (ext == ".ico") return LoadIcon(fileName);
  if (ext == ".wmf" || ext == ".emf") throw EInvalidGraphic("Metafiles are not supported on this platform: " + fileName);
  throw EInvalidGraphic("Unknown picture file extension (" + ext + "): " + fileName);
}
