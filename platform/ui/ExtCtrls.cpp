#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include <QTimer>

#include "platform/ui/Forms.h"

TImage::TImage(TForm& parent) : TControl(parent) {}

TImage::~TImage() = default;

TBitmap& TImage::Picture() {
  if (!picture_) {
    picture_ = std::make_unique<TBitmap>(Width(), Height(), TPixelFormat::pf24bit);
    picture_->Canvas().OnChange = [this] { Invalidate(); };
  }
  return *picture_;
}

void TImage::SetPicture(const TBitmap& bitmap) {
  Picture().Assign(bitmap);
  Invalidate();
}

void TImage::Paint(TCanvas& surface) {
  if (!picture_) return;
  // Unscaled at the control's top-left corner; the control's bounds crop it.
  const int w = std::min(Width(), picture_->Width());
  const int h = std::min(Height(), picture_->Height());
  surface.CopyRect(Rect(Left(), Top(), Left() + w, Top() + h), picture_->Canvas(), Rect(0, 0, w, h));
}

TTimer::TTimer() : timer_(std::make_unique<QTimer>()) {
  // Qt's default coarse timers may fire up to 5% early; a card's pause must never end
  // before its time.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (OnTimer) RunHandler([this] { OnTimer(this); });
  });
  Restart();
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}
