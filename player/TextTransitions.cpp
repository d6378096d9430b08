#include "player/TextTransitions.h"

namespace {

using Parts = std::vector<TPart>;

TPlace Offset(TPlace place, int dx, int dy) { return TPlace{place.X + dx, place.Y + dy}; }

Parts Blinds(TStep step, int w, int h, TPlace place) {
  Parts parts;
  for (int i = 0; i < 20; ++i) {
    const TRect strip = BlindStrip(i, step, w, h);
    parts.push_back({strip, Offset(place, strip.Left, 0)});
  }
  return parts;
}

Parts Mosaic(TStep step, int w, int h, TPlace place, const TTileOrder& order) {
  Parts parts;
  const TIndexRange range = MosaicIndices(step);
  for (int k = range.First; k <= range.Last; ++k) {
    const TRect tile = TileRect(order[k], w, h);
    parts.push_back({tile, Offset(place, tile.Left, tile.Top)});
  }
  return parts;
}

TPart Open(TStep step, int w, int h, TPlace place) {
  const TExtended p = ShareDone(step);
  const TExtended half = w * 0.5L;
  const int left = Nearest(w * 0.5L - half * p);
  const int right = Nearest(half * p + w * 0.5L);
  return {Rect(left, 0, right, h), Offset(place, left, 0)};
}

TPart LeftHalfIn(TStep step, int w, int h, TPlace place) {
  const int left = Nearest((w * ShareToCome(step)) * 0.5L);
  return {Rect(left, 0, Nearest(w * 0.5L), h), place};
}

// Whether a part drawn at its place meets the target at all; a place that does lies
// within the int range of the target's coordinates.
bool MeetsTarget(const TPart& part, const TBitmap& target) {
  const TRect& s = part.Source;
  return part.At.X < target.Width() && part.At.X + s.Width() > 0 && part.At.Y < target.Height() &&
         part.At.Y + s.Height() > 0;
}

void DrawPart(const TPart& part, const TBitmap& sprite, TBitmap& work, TCanvas& target) {
  const TRect& s = part.Source;
  if (s.Width() <= 0 || s.Height() <= 0) return;
  work.SetSize(s.Width(), s.Height());
  work.Canvas().CopyRect(Rect(0, 0, s.Width(), s.Height()), sprite.Canvas(), s);
  if (MeetsTarget(part, target.Bitmap()))
    target.Draw(static_cast<int>(part.At.X), static_cast<int>(part.At.Y), work);
}

// Between 24-bit bitmaps the trip through the work bitmap changes no pixel, so every part
// but the last (which the work bitmap must hold after the step) goes straight from the
// text picture to its place. An 8-bit work bitmap maps colours onto its palette: there
// each part takes the trip.
bool StraightCopyKeepsPixels(const TBitmap& sprite, const TBitmap& work, const TCanvas& target) {
  return sprite.PixelFormat() == TPixelFormat::pf24bit && work.PixelFormat() == TPixelFormat::pf24bit &&
         target.Bitmap().PixelFormat() == TPixelFormat::pf24bit;
}

void DrawPartStraight(const TPart& part, const TBitmap& sprite, TCanvas& target) {
  const TRect& s = part.Source;
  if (s.Width() <= 0 || s.Height() <= 0 || !MeetsTarget(part, target.Bitmap())) return;
  const int x = static_cast<int>(part.At.X), y = static_cast<int>(part.At.Y);
  target.CopyRect(Rect(x, y, x + s.Width(), y + s.Height()), sprite.Canvas(), s);
}

}  // namespace

std::vector<TPart> TextParts(TTextEffect effect, TStep step, int w, int h, TPlace place, const TTileOrder& order) {
  switch (effect) {
    case TTextEffect::SlideDown:
      return {{Rect(0, 0, w, Nearest(h * ShareDone(step))), place}};
    case TTextEffect::SlideUp: {
      const int top = Nearest(Product(h, step.Counter - 1) / step.Count);
      return {{Rect(0, top, w, h), Offset(place, 0, top)}};
    }
    case TTextEffect::SlideLeft: {
      const int left = Nearest(Product(w, step.Counter - 1) / step.Count);
      return {{Rect(left, 0, w, h), Offset(place, left, 0)}};
    }
    case TTextEffect::SlideRight:
      return {{Rect(0, 0, Nearest(w * ShareDone(step)), h), place}};
    case TTextEffect::Blinds:
      return Blinds(step, w, h, place);
    case TTextEffect::Mosaic:
      return Mosaic(step, w, h, place, order);
    case TTextEffect::Open:
      return {Open(step, w, h, place)};
    case TTextEffect::LeftHalfIn:
      return {LeftHalfIn(step, w, h, place)};
  }
  return {};
}

void DrawTextStep(TTextEffect effect, TStep step, const TBitmap& sprite, TPlace place, TBitmap& work,
                  TCanvas& target, const TTileOrder& order) {
  const std::vector<TPart> parts = TextParts(effect, step, sprite.Width(), sprite.Height(), place, order);
  // The last part that draws anything is the one the work bitmap keeps.
  auto last = parts.end();
  for (auto it = parts.begin(); it != parts.end(); ++it)
    if (it->Source.Width() > 0 && it->Source.Height() > 0) last = it;
  const bool straight = StraightCopyKeepsPixels(sprite, work, target);
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    if (straight && it != last)
      DrawPartStraight(*it, sprite, target);
    else
      DrawPart(*it, sprite, work, target);
  }
}
