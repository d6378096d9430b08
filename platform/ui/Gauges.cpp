/*
 * Plots a half-circle dial and its needle pixel by pixel; SetProgress only stores the clamped
 * value and invalidates, so the needle moves at the next Paint.
 */
#include "platform/ui/Gauges.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One step per pixel of the longer axis leaves no gaps. When both ends coincide, steps is 0 and
// one pixel is drawn without a division by zero.
void Line(TCanvas& c, int x0, int y0, int x1, int y1, TColor color) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    c.SetPixel(static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0))),
               color);
  }
}

}  // namespace

void TGauge::SetProgress(int value) {
  progress_ = std::clamp(value, 0, 100);
  Invalidate();
}

void TGauge::Paint(TCanvas& surface) {
  surface.Brush.Color = BackColor;
  surface.FillRect(Rect(Left(), Top(), Left() + Width(), Top() + Height()));
  const int cx = Left() + Width() / 2;
  const int cy = Top() + Height() - 2;
  const int radius = std::max(1, std::min(Width() / 2, Height()) - 4);
  for (int deg = 0; deg <= 180; ++deg) {
    const double a = deg * std::numbers::pi / 180.0;
    surface.SetPixel(cx + static_cast<int>(std::lround(radius * std::cos(a))),
                     cy - static_cast<int>(std::lround(radius * std::sin(a))), clBlack);
  }
  // Progress 0 gives pi (left), 100 gives 0 (right), and 25 gives 0.75 pi, up and to the left: the
  // sine is subtracted because y grows downwards.
  const double angle = std::numbers::pi * (1.0 - progress_ / 100.0);
  Line(surface, cx, cy, cx + static_cast<int>(std::lround(radius * std::cos(angle))),
       cy - static_cast<int>(std::lround(radius * std::sin(angle))), ForeColor);
}
