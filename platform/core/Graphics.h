#pragma once
// Colours, rectangles, bitmaps and their canvas.
//
// A TBitmap is 8 bits per pixel with a 256-entry palette, or 24 bits per pixel.
// Copies and draws replace pixels (no blending) and clip at the target's edges;
// reading outside a bitmap gives white, so a picture smaller than the card shows
// white where it does not reach.
#include <array>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Classes.h"
#include "platform/core/SysUtils.h"

class TMemoryStream;

// Raised when a stream does not hold a picture that can be read.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};

// 0x00BBGGRR; a negative value names a system colour.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}
constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>(c >> 16); }

// System colours become their RGB value; other colours lose their highest byte.
TColor ColorToRGB(TColor color);

// (left, top, right, bottom); right and bottom are exclusive.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }

enum class TPixelFormat { pf8bit, pf24bit };
enum class TPenMode { pmCopy };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
  TColor Color = clBlack;
  TPenMode Mode = TPenMode::pmCopy;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

// The style set of a font.
struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TFontStyles&) const = default;
};

// A font as the programs keep it: the name stays as chosen ("MS Sans Serif", "Arial"),
// whichever family shows it.
class TFont : public TObject {
public:
  std::string Name = "MS Sans Serif";
  int Size = 8;  // points
  TColor Color = clWindowText;
  TFontStyles Style;

  void Assign(const TFont& other) { *this = other; }
  // The size in pixels at the fixed 96 dots per inch, rounded as the class library does.
  int PixelSize() const;
  bool operator==(const TFont& other) const {
    return Name == other.Name && Size == other.Size && Color == other.Color && Style == other.Style;
  }
};

class TBitmap;

namespace detail {
// Pixels start on a 64-byte line. A row copy between two bitmaps whose storage the heap
// placed 16 bytes out of step runs several times slower than one between aligned rows.
template <class T>
struct TLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};
  TLineAllocator() = default;
  template <class U>
  TLineAllocator(const TLineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Alignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, Alignment); }
  template <class U>
  bool operator==(const TLineAllocator<U>&) const { return true; }
};
template <class T>
class TPixels : public std::vector<T, TLineAllocator<T>> {
public:
  using Base = std::vector<T, TLineAllocator<T>>;
  using Base::Base;
  using Base::operator=;
  // Pixels that a reader made in an ordinary vector come into line by a copy.
  TPixels& operator=(const std::vector<T>& pixels) {
    this->assign(pixels.begin(), pixels.end());
    return *this;
  }
};
}  // namespace detail

// Drawing surface of one bitmap. OnChange runs after every drawing operation, so an
// owner (a picture control, a window) can show the change.
class TCanvas {
public:
  explicit TCanvas(TBitmap& target) : target_(target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  std::function<void()> OnChange;

  TColor Pixel(int x, int y) const;  // Pixels[x, y]; white outside the bitmap
  void SetPixel(int x, int y, TColor color);  // clipped
  void FillRect(const TRect& rect);  // with the brush colour, clipped
  // Replaces dest with source's rectangle src, scaled by nearest pixel when the sizes differ.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& src);
  void Draw(int x, int y, const TBitmap& bitmap);  // unscaled, clipped

  TBitmap& Bitmap() const { return target_; }

private:
  void Changed() const {
    if (OnChange) OnChange();
  }
  TBitmap& target_;
};

class TBitmap {
public:
  using Palette = std::array<TColor, 256>;

  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pf24bit);
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizing keeps the pixels that remain inside and makes the new ones white.
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetSize(int width, int height);

  TPixelFormat PixelFormat() const { return format_; }
  // 8 to 24 bits is exact; 24 to 8 bits keeps every colour when there are at most 256
  // (the palette's free entries then hold colours of the default palette), and otherwise
  // maps the picture onto a median-cut palette of 256 of its own colours.
  void SetPixelFormat(TPixelFormat format);

  // Replaces the picture by the Windows BMP image that starts at the stream's position.
  // 1, 4 and 8 bits per pixel (RLE4 and RLE8 included) give an 8-bit bitmap with the
  // file's palette and indices; 16, 24 and 32 bits give a 24-bit bitmap. Raises
  // EInvalidGraphic "Bitmap image is not valid" and leaves the bitmap as it was when
  // the stream holds anything else.
  void LoadFromStream(TMemoryStream& stream);

  const Palette& GetPalette() const { return palette_; }
  void SetPalette(const Palette& palette) { palette_ = palette; }

  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }

  // Pixel access without the canvas's change notice; white outside the bitmap.
  TColor GetPixel(int x, int y) const;
  void PutPixel(int x, int y, TColor color);  // ignored outside

  // Raw rows: 8-bit bitmaps hold palette indices, 24-bit bitmaps TColor values.
  std::uint8_t* Row8(int y) { return indices_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint8_t* Row8(int y) const { return indices_.data() + static_cast<std::size_t>(y) * width_; }
  std::uint32_t* Row24(int y) { return colors_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row24(int y) const { return colors_.data() + static_cast<std::size_t>(y) * width_; }

  void Assign(const TBitmap& other);  // a copy of size, format, palette and pixels

  // The palette index nearest to a colour (exact when the palette holds it, lowest index first).
  std::uint8_t NearestIndex(TColor color) const;

private:
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;
  Palette palette_{};
  detail::TPixels<std::uint8_t> indices_;   // pf8bit
  detail::TPixels<std::uint32_t> colors_;   // pf24bit
  TCanvas canvas_;
};
