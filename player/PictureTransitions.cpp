#include "player/PictureTransitions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Copies = std::vector<TCopy>;

TRect Whole(TCardSize card) { return Rect(0, 0, card.Width, card.Height); }

// The offset still to go of a picture sliding over length pixels.
int SlideOffset(TStep step, int length) { return Nearest(ShareToCome(step) * length); }

// A centred band that widens with the share done: its two edges along length.
std::pair<int, int> GrowingBand(TStep step, int length) {
  const TExtended p = ShareDone(step);
  const TExtended half = length * 0.5L;
  return {Nearest(length * 0.5L - p * half), Nearest(p * half + length * 0.5L)};
}

// The near edge of a shrunken band: ((length / 2) (c - 1)) / N.
TExtended ShrinkOffset(TStep step, int length) {
  return ((length * 0.5L) * (step.Counter - 1)) / step.Count;
}

// The far edge of a shrunken band: length - ([length (c - 1)] / N) / 2.
int ShrinkFarEdge(TStep step, int length) {
  return Nearest(length - (Product(length, step.Counter - 1) / step.Count) * 0.5L);
}

// The two halves of a closing transition along length: the near half moved back by k,
// the far part moved on to g.
struct TClosing {
  int Half, K, G;
};
TClosing Closing(TStep step, int length) {
  const TExtended offset = ShrinkOffset(step, length);
  return TClosing{Nearest(length * 0.5L), Nearest(offset), Nearest(offset + length * 0.5L)};
}

Copies Blinds(TStep step, TCardSize card) {
  Copies copies;
  for (int i = 0; i < 20; ++i) {
    const TRect strip = BlindStrip(i, step, card.Width, card.Height);
    copies.push_back({strip, strip});
  }
  return copies;
}

Copies Mosaic(TStep step, TCardSize card, const TTileOrder& order) {
  Copies copies;
  const TIndexRange range = MosaicIndices(step);
  for (int k = range.First; k <= range.Last; ++k) {
    const TRect tile = TileRect(order[k], card.Width, card.Height);
    copies.push_back({tile, tile});
  }
  return copies;
}

Copies CloseHorizontally(TStep step, TCardSize card) {
  const auto [h, k, g] = Closing(step, card.Width);
  return {{Rect(0, 0, h, card.Height), Rect(-k, 0, h - k, card.Height)},
          {Rect(h, 0, card.Width, card.Height), Rect(g, 0, g + card.Width - h, card.Height)}};
}

Copies CloseVertically(TStep step, TCardSize card) {
  const auto [v, k, g] = Closing(step, card.Height);
  return {{Rect(0, 0, card.Width, v), Rect(0, -k, card.Width, v - k)},
          {Rect(0, v, card.Width, card.Height), Rect(0, g, card.Width, g + card.Height - v)}};
}

TRect ZoomDest(TStep step, TCardSize card) {
  return Rect(Nearest(ShrinkOffset(step, card.Width)), Nearest(ShrinkOffset(step, card.Height)),
              ShrinkFarEdge(step, card.Width), ShrinkFarEdge(step, card.Height));
}

TRect UnfoldDest(TStep step, TCardSize card) {
  return Rect(0, Nearest(ShrinkOffset(step, card.Height)), card.Width, ShrinkFarEdge(step, card.Height));
}

}  // namespace

std::vector<TCopy> PictureCopies(TPictureEffect effect, TStep step, TCardSize card, const TTileOrder& order) {
  const int w = card.Width, h = card.Height;
  switch (effect) {
    case TPictureEffect::ScrollDown: {
      const int k = SlideOffset(step, h);
      return {{Whole(card), Rect(0, -k, w, h - k)}};
    }
    case TPictureEffect::ScrollUp: {
      const int k = SlideOffset(step, h);
      return {{Whole(card), Rect(0, k, w, h + k)}};
    }
    case TPictureEffect::ScrollLeft: {
      const int k = SlideOffset(step, w);
      return {{Whole(card), Rect(k, 0, w + k, h)}};
    }
    case TPictureEffect::ScrollRight: {
      const int k = SlideOffset(step, w);
      return {{Whole(card), Rect(-k, 0, w - k, h)}};
    }
    case TPictureEffect::Blinds:
      return Blinds(step, card);
    case TPictureEffect::Mosaic:
      return Mosaic(step, card, order);
    case TPictureEffect::OpenHorizontally: {
      const auto [left, right] = GrowingBand(step, w);
      return {{Rect(left, 0, right, h), Rect(left, 0, right, h)}};
    }
    case TPictureEffect::CloseHorizontally:
      return CloseHorizontally(step, card);
    case TPictureEffect::OpenVertically: {
      const auto [top, bottom] = GrowingBand(step, h);
      return {{Rect(0, top, w, bottom), Rect(0, top, w, bottom)}};
    }
    case TPictureEffect::CloseVertically:
      return CloseVertically(step, card);
    case TPictureEffect::Zoom:
      return {{Whole(card), ZoomDest(step, card)}};
    case TPictureEffect::Unfold:
      return {{Whole(card), UnfoldDest(step, card)}};
    case TPictureEffect::Fade:
      return {};
  }
  return {};
}

namespace {

// The blinds between 24-bit pictures when the incoming one covers the card: the twenty
// strips row by row, so that the frame is walked once a step instead of once a strip.
// Each strip copies to its own place, so the order of the copies changes no pixel.
bool DrawBlindsByRows(TStep step, const TBitmap& newPicture, TBitmap& cardPicture, TCardSize card) {
  if (newPicture.PixelFormat() != TPixelFormat::pf24bit || cardPicture.PixelFormat() != TPixelFormat::pf24bit ||
      newPicture.Width() < card.Width || newPicture.Height() < card.Height)
    return false;
  const int columns = std::min(card.Width, cardPicture.Width());
  const int rows = std::min(card.Height, cardPicture.Height());
  std::array<std::pair<int, int>, 20> spans{};
  for (int i = 0; i < 20; ++i) {
    const TRect strip = BlindStrip(i, step, card.Width, card.Height);
    spans[i] = {std::max(strip.Left, 0), std::min(strip.Right, columns)};
  }
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* in = newPicture.Row24(y);
    std::uint32_t* out = cardPicture.Row24(y);
    for (const auto& [left, right] : spans)
      if (left < right) std::copy(in + left, in + right, out + left);
  }
  if (cardPicture.Canvas().OnChange) cardPicture.Canvas().OnChange();
  return true;
}

}  // namespace

void DrawPictureStep(TPictureEffect effect, TStep step, const TBitmap& newPicture, TBitmap& cardPicture,
                     TCardSize card, const TTileOrder& order) {
  if (effect == TPictureEffect::Fade) {
    DrawFadeStep(step, newPicture, cardPicture, card);
    return;
  }
  if (effect == TPictureEffect::Blinds && DrawBlindsByRows(step, newPicture, cardPicture, card)) return;
  for (const TCopy& copy : PictureCopies(effect, step, card, order))
    cardPicture.Canvas().CopyRect(copy.Dest, newPicture.Canvas(), copy.Source);
}

std::uint8_t FadeChannel(std::uint8_t v, TStep step) {
  // 64 bits, so that no count of steps can overflow the weighted sum.
  const std::int64_t n = step.Count, c = step.Counter;
  return static_cast<std::uint8_t>((255 * (c - 1) + v * (n - c + 1)) / n);
}

namespace {

using ChannelTable = std::array<std::uint8_t, 256>;

ChannelTable FadeTable(TStep step) {
  ChannelTable table{};
  for (int v = 0; v < 256; ++v) table[v] = FadeChannel(static_cast<std::uint8_t>(v), step);
  return table;
}

TColor Faded(TColor color, const ChannelTable& table) {
  return RGB(table[GetRValue(color)], table[GetGValue(color)], table[GetBValue(color)]);
}

// The fade pixel by pixel: the general case, for pictures of different formats.
void FadePixels(const ChannelTable& table, const TBitmap& from, TBitmap& to, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) to.PutPixel(x, y, Faded(from.GetPixel(x, y), table));
}

// A channel table as (v K + B) >> 16, when some K and B give every one of its 256 values
// exactly: the fade is affine in v but for its rounding down.
struct TAffine {
  std::uint16_t K = 0;
  std::uint32_t B = 0;
};

// Tried with K next to 65536 (N - c + 1) / N, the slope of the fade's channel.
std::optional<TAffine> ExactAffine(const ChannelTable& table, TStep step) {
  const std::int64_t slope = std::int64_t{65536} * (step.Count - step.Counter + 1) / step.Count;
  for (std::int64_t k = slope - 1; k <= slope + 1; ++k) {
    if (k < 0 || k > 0xFFFF) continue;
    std::int64_t low = 0, high = INT64_MAX;  // B in [low, high)
    for (std::int64_t v = 0; v < 256; ++v) {
      low = std::max(low, table[v] * std::int64_t{65536} - v * k);
      high = std::min(high, (table[v] + 1) * std::int64_t{65536} - v * k);
    }
    if (low < high) return TAffine{static_cast<std::uint16_t>(k), static_cast<std::uint32_t>(low)};
  }
  return std::nullopt;
}

#if defined(__SSE2__)
// Eight channels at a time in 16-bit lanes: the 32-bit v K + B from its two halves.
__m128i AffineLanes(__m128i v, TAffine f) {
  const __m128i k = _mm_set1_epi16(static_cast<short>(f.K));
  const __m128i low = _mm_mullo_epi16(v, k), high = _mm_mulhi_epu16(v, k);
  const __m128i sum = _mm_add_epi16(low, _mm_set1_epi16(static_cast<short>(f.B & 0xFFFF)));
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(low, sign), _mm_xor_si128(sum, sign));  // -1 on a carry
  return _mm_sub_epi16(_mm_add_epi16(high, _mm_set1_epi16(static_cast<short>(f.B >> 16))), carry);
}

// Four pixels at a time; returns how many pixels it did, a multiple of four.
int FadeAffine(TAffine f, const std::uint32_t* in, std::uint32_t* out, int count) {
  const __m128i zero = _mm_setzero_si128(), colour = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i lo = AffineLanes(_mm_unpacklo_epi8(pixels, zero), f);
    const __m128i hi = AffineLanes(_mm_unpackhi_epi8(pixels, zero), f);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
  }
  return x;
}
#endif

// Both 24-bit: whole rows at a time, white where the incoming picture does not reach.
// Red and green are looked up together in one table of every pair, blue on its own: two
// lookups a pixel instead of three. The pair table costs 64 Ki entries a step, a few
// hundredths of the pixels of an ordinary card.
void FadeRows24(const ChannelTable& table, TStep step, const TBitmap& from, TBitmap& to, int width, int height) {
  const auto white = static_cast<std::uint32_t>(Faded(clWhite, table));
  // Already in their places within 0x00BBGGRR.
  std::vector<std::uint32_t> redGreen(1 << 16);
  std::array<std::uint32_t, 256> blue{};
  for (int g = 0; g < 256; ++g)
    for (int r = 0; r < 256; ++r)
      redGreen[static_cast<std::size_t>(g << 8 | r)] = table[r] | static_cast<std::uint32_t>(table[g]) << 8;
  for (int v = 0; v < 256; ++v) blue[v] = static_cast<std::uint32_t>(table[v]) << 16;
  const std::optional<TAffine> affine = ExactAffine(table, step);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = to.Row24(y);
    const int inside = y < from.Height() ? std::min(width, from.Width()) : 0;
    const std::uint32_t* in = inside > 0 ? from.Row24(y) : nullptr;
    int x = 0;
#if defined(__SSE2__)
    if (affine) x = FadeAffine(*affine, in, out, inside);
#endif
    for (; x < inside; ++x) out[x] = redGreen[in[x] & 0xFFFF] | blue[(in[x] >> 16) & 0xFF];
    std::fill(out + inside, out + width, white);
  }
}

// Both 8-bit: each palette entry's faded colour maps to one card index, as a single
// pixel write would map it.
void FadeRows8(const ChannelTable& table, const TBitmap& from, TBitmap& to, int width, int height) {
  std::array<std::uint8_t, 256> index{};
  for (int i = 0; i < 256; ++i) index[i] = to.NearestIndex(Faded(from.GetPalette()[i], table));
  const std::uint8_t white = to.NearestIndex(Faded(clWhite, table));
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = to.Row8(y);
    const int inside = y < from.Height() ? std::min(width, from.Width()) : 0;
    const std::uint8_t* in = inside > 0 ? from.Row8(y) : nullptr;
    for (int x = 0; x < inside; ++x) out[x] = index[in[x]];
    std::fill(out + inside, out + width, white);
  }
}

}  // namespace

void DrawFadeStep(TStep step, const TBitmap& newPicture, TBitmap& cardPicture, TCardSize card) {
  const ChannelTable table = FadeTable(step);
  // Pixels beyond the card picture are clipped.
  const int width = std::min(card.Width, cardPicture.Width());
  const int height = std::min(card.Height, cardPicture.Height());
  if (width <= 0 || height <= 0) return;
  const TPixelFormat from = newPicture.PixelFormat(), to = cardPicture.PixelFormat();
  if (from == TPixelFormat::pf24bit && to == TPixelFormat::pf24bit)
    FadeRows24(table, step, newPicture, cardPicture, width, height);
  else if (from == TPixelFormat::pf8bit && to == TPixelFormat::pf8bit)
    FadeRows8(table, newPicture, cardPicture, width, height);
  else
    FadePixels(table, newPicture, cardPicture, width, height);
  // The rows were written past the canvas: tell its owner once.
  if (cardPicture.Canvas().OnChange) cardPicture.Canvas().OnChange();
}
