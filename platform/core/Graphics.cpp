#include "platform/core/Graphics.h"

#include "platform/core/MedianCut.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_map>

namespace {

// The 8-bit palette of a new bitmap: a 6 x 6 x 6 colour cube, then a grey ramp.
TBitmap::Palette DefaultPalette() {
  TBitmap::Palette p{};
  int i = 0;
  for (int b = 0; b < 6; ++b)
    for (int g = 0; g < 6; ++g)
      for (int r = 0; r < 6; ++r) p[i++] = RGB(r * 51, g * 51, b * 51);
  for (int k = 0; i < 256; ++i, ++k) {
    const auto v = static_cast<std::uint8_t>(8 + k * 6);
    p[i] = RGB(v, v, v);
  }
  return p;
}

// A picture's own colours first; the entries that they leave free take the default
// palette's colours that are not among them, in order. Whatever is later copied into the
// picture then finds colours near its own: a blank card converted alone would otherwise
// offer nothing but its white and the black of empty entries.
TBitmap::Palette OwnColoursFirst(const TBitmap::Palette& own, std::size_t count) {
  TBitmap::Palette palette = own;
  const TBitmap::Palette defaults = DefaultPalette();
  for (auto next = defaults.begin(); count < palette.size() && next != defaults.end(); ++next)
    if (std::find(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count), *next) ==
        palette.begin() + static_cast<std::ptrdiff_t>(count))
      palette[count++] = *next;
  return palette;
}

// Nearest-pixel sampling, one rule for every scaled copy: the source pixel under the
// centre of the destination pixel.
int SampleOffset(int destOffset, int srcSize, int destSize) {
  return static_cast<int>((static_cast<long long>(2 * destOffset + 1) * srcSize) / (2LL * destSize));
}

// Every colour of the picture mapped to its entry of a median-cut palette.
std::unordered_map<std::uint32_t, std::uint8_t> ReducedIndex(const detail::TPixels<std::uint32_t>& pixels,
                                                             TBitmap::Palette& palette) {
  std::unordered_map<std::uint32_t, std::uint32_t> counts;
  for (const std::uint32_t c : pixels) ++counts[c];
  std::vector<TWeightedColor> colors;
  colors.reserve(counts.size());
  for (const auto& [color, count] : counts) colors.push_back({static_cast<TColor>(color), count});
  const std::vector<std::uint8_t> boxes = MedianCut(colors, palette);
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  index.reserve(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) index.emplace(static_cast<std::uint32_t>(colors[i].Color), boxes[i]);
  return index;
}

// The copy into a 24-bit bitmap a row at a time, for the effects on a full-size card and
// the repaint of a large picture: the pixels of the sampled copy in TCanvas::CopyRect,
// white where the source does not reach. Columns that map one to one go as one block; an
// 8-bit source through its palette.
void CopyRowsTo24(const TBitmap& from, TBitmap& to, const TRect& dest, const TRect& src, int x0, int x1, int y0,
                  int y1) {
  const auto white = static_cast<std::uint32_t>(clWhite);
  const bool indexed = from.PixelFormat() == TPixelFormat::pf8bit;
  std::array<std::uint32_t, 256> colours{};
  if (indexed)
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint32_t>(from.GetPalette()[i]);
  const int dx = dest.Left - src.Left;
  const int in0 = std::clamp(dx, x0, x1), in1 = std::clamp(dx + from.Width(), in0, x1);
  std::vector<int> columns;  // source column of each target column, -1 outside the source
  if (dest.Width() != src.Width())
    for (int x = x0; x < x1; ++x) {
      const int sx = src.Left + SampleOffset(x - dest.Left, src.Width(), dest.Width());
      columns.push_back(sx >= 0 && sx < from.Width() ? sx : -1);
    }
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* out = to.Row24(y);
    const int sy = src.Top + SampleOffset(y - dest.Top, src.Height(), dest.Height());
    if (sy < 0 || sy >= from.Height()) {
      std::fill(out + x0, out + x1, white);
      continue;
    }
    const std::uint32_t* in = indexed ? nullptr : from.Row24(sy);
    const std::uint8_t* in8 = indexed ? from.Row8(sy) : nullptr;
    const auto pixel = [&](int sx) { return indexed ? colours[in8[sx]] : in[sx]; };
    if (!columns.empty()) {
      for (int x = x0; x < x1; ++x) out[x] = columns[x - x0] < 0 ? white : pixel(columns[x - x0]);
      continue;
    }
    std::fill(out + x0, out + in0, white);
    if (in1 > in0 && !indexed) std::memcpy(out + in0, in + (in0 - dx), sizeof(std::uint32_t) * (in1 - in0));
    if (indexed)
      for (int x = in0; x < in1; ++x) out[x] = colours[in8[x - dx]];
    std::fill(out + in1, out + x1, white);
  }
}

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color >= 0) return color & 0xFFFFFF;
  switch (color & 0xFF) {
    case 5: return clWhite;                // window background
    case 8: return clBlack;                // window text
    case 15: return RGB(240, 240, 240);    // button face
    default: return clSilver;
  }
}

TBitmap::TBitmap() : palette_(DefaultPalette()), canvas_(*this) {}

TBitmap::TBitmap(int width, int height, TPixelFormat format) : TBitmap() {
  format_ = format;
  SetSize(width, height);
}

namespace {

// Resizes rows of pixels in their own storage, which keeps its capacity: a scratch bitmap
// resized at every step of an effect allocates only when it grows past its largest size.
// The pixels that remain inside keep their place; the new ones are white.
template <class T>
void ResizeInPlace(detail::TPixels<T>& pixels, int oldW, int oldH, int newW, int newH, T white) {
  const auto at = [](int y, int w) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };
  const std::size_t n = at(newH, newW);
  const int keepW = std::min(newW, oldW);
  const int keepH = keepW > 0 ? std::min(newH, oldH) : 0;  // no row to keep from an empty bitmap
  const std::size_t rowBytes = sizeof(T) * static_cast<std::size_t>(keepW);
  if (n > pixels.size()) pixels.resize(n);
  // Wider rows move back from the last row, narrower ones forward from the first, so no
  // row is overwritten before it has moved.
  if (newW > oldW)
    for (int y = keepH - 1; y >= 0; --y) std::memmove(pixels.data() + at(y, newW), pixels.data() + at(y, oldW), rowBytes);
  else if (newW < oldW)
    for (int y = 0; y < keepH; ++y) std::memmove(pixels.data() + at(y, newW), pixels.data() + at(y, oldW), rowBytes);
  if (keepW < newW)
    for (int y = 0; y < keepH; ++y) std::fill(pixels.data() + at(y, newW) + keepW, pixels.data() + at(y + 1, newW), white);
  std::fill(pixels.data() + at(keepH, newW), pixels.data() + n, white);
  pixels.resize(n);
}

}  // namespace

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  if (format_ == TPixelFormat::pf8bit)
    ResizeInPlace(indices_, width_, height_, width, height, NearestIndex(clWhite));
  else
    ResizeInPlace(colors_, width_, height_, width, height, static_cast<std::uint32_t>(clWhite));
  width_ = width;
  height_ = height;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  if (format == TPixelFormat::pf24bit) {
    colors_.resize(n);
    for (std::size_t i = 0; i < n; ++i) colors_[i] = static_cast<std::uint32_t>(palette_[indices_[i]]);
    indices_.clear();
    format_ = format;
    return;
  }
  // 24 to 8 bits: the picture's own colours in order of first appearance when they fit,
  // otherwise a median-cut palette of the picture's colours.
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  Palette own{};
  bool fits = true;
  for (std::size_t i = 0; i < n && fits; ++i) {
    if (index.count(colors_[i])) continue;
    if (index.size() == 256) {
      fits = false;
      break;
    }
    const auto k = static_cast<std::uint8_t>(index.size());
    own[k] = static_cast<TColor>(colors_[i]);
    index.emplace(colors_[i], k);
  }
  if (fits) {
    palette_ = OwnColoursFirst(own, index.size());
  } else {
    index = ReducedIndex(colors_, palette_);
  }
  indices_.resize(n);
  for (std::size_t i = 0; i < n; ++i) indices_[i] = index.find(colors_[i])->second;
  colors_.clear();
  format_ = format;
}

TColor TBitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clWhite;
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  return format_ == TPixelFormat::pf8bit ? palette_[indices_[i]] : static_cast<TColor>(colors_[i]);
}

void TBitmap::PutPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  color = ColorToRGB(color);
  if (format_ == TPixelFormat::pf8bit)
    indices_[i] = NearestIndex(color);
  else
    colors_[i] = static_cast<std::uint32_t>(color);
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  width_ = other.width_;
  height_ = other.height_;
  format_ = other.format_;
  palette_ = other.palette_;
  indices_ = other.indices_;
  colors_ = other.colors_;
}

std::uint8_t TBitmap::NearestIndex(TColor color) const {
  color = ColorToRGB(color);
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    const TColor p = palette_[i];
    if (p == color) return static_cast<std::uint8_t>(i);
    const long dr = GetRValue(p) - GetRValue(color);
    const long dg = GetGValue(p) - GetGValue(color);
    const long db = GetBValue(p) - GetBValue(color);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

TColor TCanvas::Pixel(int x, int y) const { return target_.GetPixel(x, y); }

void TCanvas::SetPixel(int x, int y, TColor color) {
  target_.PutPixel(x, y, color);
  Changed();
}

void TCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == TBrushStyle::bsClear) return;
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, target_.Width());
  const int top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, target_.Height());
  if (left < right && top < bottom) {
    const TColor color = ColorToRGB(Brush.Color);
    if (target_.PixelFormat() == TPixelFormat::pf8bit) {
      const std::uint8_t index = target_.NearestIndex(color);
      for (int y = top; y < bottom; ++y) std::fill(target_.Row8(y) + left, target_.Row8(y) + right, index);
    } else {
      for (int y = top; y < bottom; ++y)
        std::fill(target_.Row24(y) + left, target_.Row24(y) + right, static_cast<std::uint32_t>(color));
    }
  }
  Changed();
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
  const int dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // A copy within one bitmap reads from a snapshot, so overlapping rectangles stay right.
  TBitmap snapshot;
  const TBitmap* from = &source.Bitmap();
  if (from == &target_) {
    snapshot.Assign(*from);
    from = &snapshot;
  }
  TBitmap& to = target_;
  const int x0 = std::max(dest.Left, 0), x1 = std::min(dest.Right, to.Width());
  const int y0 = std::max(dest.Top, 0), y1 = std::min(dest.Bottom, to.Height());
  if (x0 >= x1 || y0 >= y1) {
    Changed();
    return;
  }
  if (to.PixelFormat() == TPixelFormat::pf24bit) {
    CopyRowsTo24(*from, to, dest, src, x0, x1, y0, y1);
    Changed();
    return;
  }
  std::vector<int> columns(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) columns[x - x0] = src.Left + SampleOffset(x - dest.Left, sw, dw);

  const bool same8 = from->PixelFormat() == TPixelFormat::pf8bit && to.PixelFormat() == TPixelFormat::pf8bit;
  std::array<std::uint8_t, 256> indexMap{};
  if (same8)
    for (int i = 0; i < 256; ++i) indexMap[i] = to.NearestIndex(from->GetPalette()[i]);
  const std::uint8_t white8 = to.PixelFormat() == TPixelFormat::pf8bit ? to.NearestIndex(clWhite) : 0;
  std::unordered_map<std::uint32_t, std::uint8_t> nearest;  // 24 to 8 bits

  for (int y = y0; y < y1; ++y) {
    const int sy = src.Top + SampleOffset(y - dest.Top, sh, dh);
    const bool rowInside = sy >= 0 && sy < from->Height();
    for (int x = x0; x < x1; ++x) {
      const int sx = columns[x - x0];
      const bool inside = rowInside && sx >= 0 && sx < from->Width();
      if (to.PixelFormat() == TPixelFormat::pf24bit) {
        to.Row24(y)[x] = inside ? static_cast<std::uint32_t>(from->PixelFormat() == TPixelFormat::pf24bit
                                                                ? static_cast<TColor>(from->Row24(sy)[sx])
                                                                : from->GetPalette()[from->Row8(sy)[sx]])
                                : static_cast<std::uint32_t>(clWhite);
      } else if (!inside) {
        to.Row8(y)[x] = white8;
      } else if (same8) {
        to.Row8(y)[x] = indexMap[from->Row8(sy)[sx]];
      } else {
        const std::uint32_t c = from->Row24(sy)[sx];
        auto it = nearest.find(c);
        if (it == nearest.end()) it = nearest.emplace(c, to.NearestIndex(static_cast<TColor>(c))).first;
        to.Row8(y)[x] = it->second;
      }
    }
  }
  Changed();
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  CopyRect(Rect(x, y, x + bitmap.Width(), y + bitmap.Height()), bitmap.Canvas(),
           Rect(0, 0, bitmap.Width(), bitmap.Height()));
}

int TFont::PixelSize() const {
  // MulDiv(Size, 96, 72): rounded half away from zero.
  const long long scaled = static_cast<long long>(Size) * 96;
  return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : (scaled - 36) / 72);
}
