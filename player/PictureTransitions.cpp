#include "player/PictureTransitions.h"

#include <algorithm>
#include <array>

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

void DrawPictureStep(TPictureEffect effect, TStep step, const TBitmap& newPicture, TBitmap& cardPicture,
                     TCardSize card, const TTileOrder& order) {
  if (effect == TPictureEffect::Fade) {
    DrawFadeStep(step, newPicture, cardPicture, card);
    return;
  }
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

// Both 24-bit: whole rows at a time, white where the incoming picture does not reach.
void FadeRows24(const ChannelTable& table, const TBitmap& from, TBitmap& to, int width, int height) {
  const auto white = static_cast<std::uint32_t>(Faded(clWhite, table));
  // One table per channel, already in its place within 0x00BBGGRR.
  std::array<std::uint32_t, 256> red{}, green{}, blue{};
  for (int v = 0; v < 256; ++v) {
    red[v] = table[v];
    green[v] = static_cast<std::uint32_t>(table[v]) << 8;
    blue[v] = static_cast<std::uint32_t>(table[v]) << 16;
  }
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = to.Row24(y);
    const int inside = y < from.Height() ? std::min(width, from.Width()) : 0;
    const std::uint32_t* in = inside > 0 ? from.Row24(y) : nullptr;
    for (int x = 0; x < inside; ++x)
      out[x] = red[in[x] & 0xFF] | green[(in[x] >> 8) & 0xFF] | blue[(in[x] >> 16) & 0xFF];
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
    FadeRows24(table, newPicture, cardPicture, width, height);
  else if (from == TPixelFormat::pf8bit && to == TPixelFormat::pf8bit)
    FadeRows8(table, newPicture, cardPicture, width, height);
  else
    FadePixels(table, newPicture, cardPicture, width, height);
  // The rows were written past the canvas: tell its owner once.
  if (cardPicture.Canvas().OnChange) cardPicture.Canvas().OnChange();
}
