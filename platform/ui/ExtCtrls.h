#pragma once
// The picture control and the timer.
#include <memory>

#include "platform/ui/Controls.h"

class QTimer;

// A picture control. On the form itself it is a graphic control painted into the window
// surface; inside a group box it is shown by a widget of its own. The picture is shown
// unscaled at the top-left corner, or centred (Center), or scaled to fill the control
// whatever its proportions (Stretch), by the canvas's one nearest-pixel rule; the
// control's bounds crop it. The picture is made, of the control's size, by the first use
// of Canvas(); drawing through it repaints the control after the current event (as a
// picture change does), Repaint() does so at once.
class TImage : public TControl {
public:
  explicit TImage(TWinParent parent);
  ~TImage() override;

  bool HasPicture() const { return picture_ != nullptr; }
  TBitmap& Picture();  // the picture's bitmap, made on first use
  TCanvas& Canvas() { return Picture().Canvas(); }
  // Replaces the picture by a copy of bitmap.
  void SetPicture(const TBitmap& bitmap);

  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);

  void Paint(TCanvas& surface) override;
  // Draws the picture as the control shows it, the control's top-left corner at (left,
  // top) of target. Returns the part of the control that the picture covers.
  TRect DrawShown(TCanvas& target, int left, int top) const;

private:
  std::unique_ptr<TBitmap> picture_;
  bool stretch_ = false;
  bool center_ = false;
};

// Calls OnTimer every Interval milliseconds while Enabled, never before the interval has
// passed. An interval of 0 or less does not run.
class TTimer : public TObject {
public:
  TTimer();
  ~TTimer() override;

  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void(TObject* Sender)> OnTimer;

private:
  void Restart();
  std::unique_ptr<QTimer> timer_;
  int interval_ = 1000;
  bool enabled_ = true;
};
