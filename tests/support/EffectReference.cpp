#include "support/EffectReference.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace effect_reference {

TPicture FromBitmap(const TBitmap& bitmap) {
  TPicture p(bitmap.Width(), bitmap.Height());
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) p.Set(x, y, bitmap.GetPixel(x, y));
  return p;
}

std::string Difference(const TPicture& expected, const TBitmap& actual) {
  std::ostringstream s;
  if (actual.Width() != expected.Width || actual.Height() != expected.Height) {
    s << "size " << actual.Width() << " x " << actual.Height() << ", expected " << expected.Width << " x "
      << expected.Height;
    return s.str();
  }
  for (int y = 0; y < expected.Height; ++y) {
    // Whole rows at a time where the bitmap holds its colours as they are.
    const bool direct = actual.PixelFormat() == TPixelFormat::pf24bit;
    const std::uint32_t* row = direct ? actual.Row24(y) : nullptr;
    for (int x = 0; x < expected.Width; ++x) {
      const TColor got = direct ? static_cast<TColor>(row[x]) : actual.GetPixel(x, y);
      if (got != expected.At(x, y)) {
        s << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << expected.At(x, y);
        return s.str();
      }
    }
  }
  return {};
}

long long Nearest(long double x) {
  const long double below = std::floor(x);
  const long double rest = x - below;  // exact: both lie in one binade or below
  const auto whole = static_cast<long long>(below);
  if (rest < 0.5L) return whole;
  if (rest > 0.5L) return whole + 1;
  return whole % 2 == 0 ? whole : whole + 1;
}

long double Real48(long double x) {
  if (x == 0.0L || !std::isfinite(x)) return x;
  const long double size = std::fabs(x);
  // 2^e <= size < 2^(e + 1): the significand of 40 bits counts units of 2^(e - 39).
  const int e = std::ilogb(size);
  const long double units = std::scalbn(size, 39 - e);
  const long double kept = std::floor(units + 0.5L);  // halves away from zero
  return std::copysign(std::scalbn(kept, e - 39), x);
}

std::array<TTilePlace, 100> TileOrder() {
  std::array<TTilePlace, 100> order{};
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) order[row * 10 + col] = {col, row};
  std::uint32_t seed = 0;
  const auto draw = [&seed](std::uint32_t n) {
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
  };
  for (int i = 0; i < 1000; ++i) {
    const std::uint32_t a = draw(100);
    const std::uint32_t b = draw(100);
    std::swap(order[a], order[b]);
  }
  return order;
}

namespace {

using X = long double;

struct TBox {
  long long L = 0, T = 0, R = 0, B = 0;
};

// An integer entering the extended arithmetic, or [a x b], an exact integer product.
X Ext(long long a) { return static_cast<X>(a); }
X Product(long long a, long long b) { return static_cast<X>(a * b); }

const std::array<TTilePlace, 100>& Tiles() {
  static const std::array<TTilePlace, 100> order = TileOrder();
  return order;
}

// The canvas copy: each pixel of d takes the source pixel under its centre, in s scaled
// to d; reads outside the picture give white, writes outside the card are lost.
void Copy(const TPicture& from, TBox s, TBox d, TPicture& to) {
  const long long sw = s.R - s.L, sh = s.B - s.T, dw = d.R - d.L, dh = d.B - d.T;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  for (long long y = d.T; y < d.B; ++y) {
    if (y < 0 || y >= to.Height) continue;
    const long long sy = s.T + ((2 * (y - d.T) + 1) * sh) / (2 * dh);
    for (long long x = d.L; x < d.R; ++x) {
      if (x < 0 || x >= to.Width) continue;
      const long long sx = s.L + ((2 * (x - d.L) + 1) * sw) / (2 * dw);
      const bool inside = sx >= 0 && sy >= 0 && sx < from.Width && sy < from.Height;
      to.Set(int(x), int(y), inside ? from.At(int(sx), int(sy)) : clWhite);
    }
  }
}

void InPlace(const TPicture& from, TBox b, TPicture& to) { Copy(from, b, b, to); }

TBox Strip(int i, int n, int c, long long w, long long h) {
  const long long left = Nearest(Product(w, i) * 0.05L);
  const long long right = Nearest((Product(w, n - c + 1) / Ext(n)) * 0.05L + Product(w, i) * 0.05L);
  return {left, 0, right, h};
}

std::pair<int, int> MosaicRange(int n, int c) {
  const long long b = Nearest((Ext(c - 1) / Ext(n)) * 100);
  const long long d = Nearest((Ext(c) / Ext(n)) * 100);
  return {int(b), int(std::min<long long>(d, 99))};
}

TBox Tile(int k, long long w, long long h) {
  const TTilePlace t = Tiles()[k];
  return {Nearest(Product(w, t.Col) * 0.1L), Nearest(Product(h, t.Row) * 0.1L),
          Nearest(Product(w, t.Col) * 0.1L + Ext(w) * 0.1L), Nearest(Product(h, t.Row) * 0.1L + Ext(h) * 0.1L)};
}

void Fade(int n, int c, const TPicture& from, TPicture& to) {
  const auto channel = [n, c](long long v) { return (255LL * (c - 1) + v * (n - c + 1)) / n; };
  for (int y = 0; y < to.Height; ++y)
    for (int x = 0; x < to.Width; ++x) {
      const TColor v = from.At(x, y);
      to.Set(x, y,
             RGB(std::uint8_t(channel(GetRValue(v))), std::uint8_t(channel(GetGValue(v))),
                 std::uint8_t(channel(GetBValue(v)))));
    }
}

}  // namespace

void PictureStep(int code, int n, int c, const TPicture& picture, TPicture& card) {
  const long long w = card.Width, h = card.Height;
  const TBox whole{0, 0, w, h};
  const X q = Ext(c - 1) / Ext(n);  // the share to come
  const X p = 1 - q;                // the share done
  switch (code) {
    case 1: case 2: {
      const long long k = Nearest(q * Ext(h));
      Copy(picture, whole, code == 1 ? TBox{0, -k, w, h - k} : TBox{0, k, w, h + k}, card);
      return;
    }
    case 3: case 4: {
      const long long k = Nearest(q * Ext(w));
      Copy(picture, whole, code == 3 ? TBox{k, 0, w + k, h} : TBox{-k, 0, w - k, h}, card);
      return;
    }
    case 5:
      for (int i = 0; i < 20; ++i) InPlace(picture, Strip(i, n, c, w, h), card);
      return;
    case 6: {
      const auto [first, last] = MosaicRange(n, c);
      for (int k = first; k <= last; ++k) InPlace(picture, Tile(k, w, h), card);
      return;
    }
    case 7: {
      const long long left = Nearest(Ext(w) * 0.5L - p * (Ext(w) * 0.5L));
      const long long right = Nearest(p * (Ext(w) * 0.5L) + Ext(w) * 0.5L);
      InPlace(picture, {left, 0, right, h}, card);
      return;
    }
    case 8: {
      const long long half = Nearest(Ext(w) * 0.5L);
      const long long k = Nearest(((Ext(w) * 0.5L) * Ext(c - 1)) / Ext(n));
      const long long g = Nearest(((Ext(w) * 0.5L) * Ext(c - 1)) / Ext(n) + Ext(w) * 0.5L);
      Copy(picture, {0, 0, half, h}, {-k, 0, half - k, h}, card);
      Copy(picture, {half, 0, w, h}, {g, 0, g + w - half, h}, card);
      return;
    }
    case 9: {
      const long long top = Nearest(Ext(h) * 0.5L - p * (Ext(h) * 0.5L));
      const long long bottom = Nearest(p * (Ext(h) * 0.5L) + Ext(h) * 0.5L);
      InPlace(picture, {0, top, w, bottom}, card);
      return;
    }
    case 10: {
      const long long half = Nearest(Ext(h) * 0.5L);
      const long long k = Nearest(((Ext(h) * 0.5L) * Ext(c - 1)) / Ext(n));
      const long long g = Nearest(((Ext(h) * 0.5L) * Ext(c - 1)) / Ext(n) + Ext(h) * 0.5L);
      Copy(picture, {0, 0, w, half}, {0, -k, w, half - k}, card);
      Copy(picture, {0, half, w, h}, {0, g, w, g + h - half}, card);
      return;
    }
    case 11: case 12: {
      const TBox d{code == 11 ? Nearest(((Ext(w) * 0.5L) * Ext(c - 1)) / Ext(n)) : 0,
                   Nearest(((Ext(h) * 0.5L) * Ext(c - 1)) / Ext(n)),
                   code == 11 ? Nearest(Ext(w) - (Product(w, c - 1) / Ext(n)) * 0.5L) : w,
                   Nearest(Ext(h) - (Product(h, c - 1) / Ext(n)) * 0.5L)};
      Copy(picture, whole, d, card);
      return;
    }
    case 13:
      Fade(n, c, picture, card);
      return;
  }
}

namespace {

// One part: the rectangle s of the sprite, unscaled, with its top-left corner at (x, y).
void Part(const TPicture& sprite, TBox s, long long x, long long y, TPicture& target) {
  if (s.R - s.L == 0 || s.B - s.T == 0) return;
  for (long long dy = 0; dy < s.B - s.T; ++dy)
    for (long long dx = 0; dx < s.R - s.L; ++dx) {
      const long long tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= target.Width || ty >= target.Height) continue;
      target.Set(int(tx), int(ty), sprite.At(int(s.L + dx), int(s.T + dy)));
    }
}

}  // namespace

void TextStep(int code, int n, int c, const TPicture& sprite, long long x, long long y, TPicture& target) {
  const long long w = sprite.Width, h = sprite.Height;
  const X q = Ext(c - 1) / Ext(n);
  const X p = 1 - q;
  switch (code) {
    case 101:
      Part(sprite, {0, 0, w, Nearest(Ext(h) * p)}, x, y, target);
      return;
    case 102: {
      const long long top = Nearest(Product(h, c - 1) / Ext(n));
      Part(sprite, {0, top, w, h}, x, y + top, target);
      return;
    }
    case 103: {
      const long long left = Nearest(Product(w, c - 1) / Ext(n));
      Part(sprite, {left, 0, w, h}, x + left, y, target);
      return;
    }
    case 104:
      Part(sprite, {0, 0, Nearest(Ext(w) * p), h}, x, y, target);
      return;
    case 105:
      for (int i = 0; i < 20; ++i) {
        const TBox s = Strip(i, n, c, w, h);
        Part(sprite, s, x + s.L, y, target);
      }
      return;
    case 106: {
      const auto [first, last] = MosaicRange(n, c);
      for (int k = first; k <= last; ++k) {
        const TBox s = Tile(k, w, h);
        Part(sprite, s, x + s.L, y + s.T, target);
      }
      return;
    }
    case 107: {
      const long long left = Nearest(Ext(w) * 0.5L - (Ext(w) * 0.5L) * p);
      const long long right = Nearest((Ext(w) * 0.5L) * p + Ext(w) * 0.5L);
      Part(sprite, {left, 0, right, h}, x + left, y, target);
      return;
    }
    case 108:
      Part(sprite, {Nearest((Ext(w) * q) * 0.5L), 0, Nearest(Ext(w) * 0.5L), h}, x, y, target);
      return;
  }
}

std::array<TBound, 4> OpeningStep(int code, int n, int c, long long centreX, long long centreY, long long width,
                                  long long height) {
  const X p = 1 - Ext(c - 1) / Ext(n);
  switch (code) {
    case 201: {
      const X stored = Real48(p);
      return {{{'T', centreY - Nearest(stored * Ext(height) * 0.5L)},
               {'H', Nearest(stored * Ext(height))},
               {'L', centreX - Nearest(stored * Ext(width) * 0.5L)},
               {'W', Nearest(stored * Ext(width))}}};
    }
    case 202:
      return {{{'L', centreX - width / 2}, {'T', centreY - height / 2}, {'W', width}, {'H', Nearest(p * Ext(height))}}};
    case 203:
      return {{{'L', centreX - width / 2}, {'T', centreY - height / 2}, {'W', Nearest(p * Ext(width))}, {'H', height}}};
  }
  return {};
}

}  // namespace effect_reference
