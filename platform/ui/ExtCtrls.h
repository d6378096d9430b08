#pragma once
// The picture control and the timer.
#include <memory>

#include "platform/ui/Controls.h"

class QTimer;

// Shows its picture unscaled at its top-left corner. The picture is made, of the
// control's size, by the first use of Canvas(); drawing through it repaints the control
// after the current event (as a picture change does), Repaint() does so at once.
class TImage : public TControl {
public:
  explicit TImage(TForm& parent);
  ~TImage() override;

  bool HasPicture() const { return picture_ != nullptr; }
  TBitmap& Picture();  // the picture's bitmap, made on first use
  TCanvas& Canvas() { return Picture().Canvas(); }
  // Replaces the picture by a copy of bitmap.
  void SetPicture(const TBitmap& bitmap);

  void Paint(TCanvas& surface) override;

private:
  std::unique_ptr<TBitmap> picture_;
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
