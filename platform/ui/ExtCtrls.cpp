/*
 * Shows a bitmap as a control and runs a timer on top of Qt. DrawShown works out which part of the
 * picture is visible and copies it, both for a control painted into the form's surface and for one
 * inside a group box, whose widget paints itself. The bitmap is made on first use, and drawing on
 * its canvas invalidates the control. The timer starts afresh whenever its interval or enabled
 * state changes.
 */
#include "platform/ui/ExtCtrls.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platform/ui/Forms.h"

namespace {

TRect Intersection(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  // Rectangles that do not overlap have a width or height of 0 or less here and become the empty
  // TRect, so callers need test just one side.
  return r.Width() > 0 && r.Height() > 0 ? r : TRect{};
}

}  // namespace

// The picture of a control inside a group box; what the picture does not cover shows
// the group box.
class ImageWidget : public QWidget {
public:
  explicit ImageWidget(const TImage& image) : image_(image) {}

protected:
  void paintEvent(QPaintEvent*) override {
    if (!image_.HasPicture() || image_.Width() <= 0 || image_.Height() <= 0) return;
    TBitmap shown(image_.Width(), image_.Height(), TPixelFormat::pf24bit);
    const TRect covered = image_.DrawShown(shown.Canvas(), 0, 0);
    if (covered.Width() <= 0) return;
    QPainter painter(this);
    painter.drawImage(covered.Left, covered.Top, ToQImage(shown, covered));
  }

private:
  const TImage& image_;
};

TImage::TImage(TWinParent parent) : TControl(parent, parent.IsForm() ? nullptr : new ImageWidget(*this)) {}

TImage::~TImage() = default;

TBitmap& TImage::Picture() {
  if (!picture_) {
    picture_ = std::make_unique<TBitmap>(Width(), Height(), TPixelFormat::pf24bit);
    // Hooked up once: SetPicture assigns into this same bitmap object instead of replacing it.
    picture_->Canvas().OnChange = [this] { Invalidate(); };
  }
  return *picture_;
}

void TImage::SetPicture(const TBitmap& bitmap) {
  Picture().Assign(bitmap);
  Invalidate();
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Invalidate();
}

TRect TImage::DrawShown(TCanvas& target, int left, int top) const {
  if (!picture_) return {};
  const TRect control = Rect(0, 0, Width(), Height());
  const TRect whole = Rect(0, 0, picture_->Width(), picture_->Height());
  if (stretch_) {
    target.CopyRect(Rect(left, top, left + Width(), top + Height()), picture_->Canvas(), whole);
    return control;
  }
  const int dx = center_ ? (Width() - whole.Width()) / 2 : 0;
  const int dy = center_ ? (Height() - whole.Height()) / 2 : 0;
  // A picture 140 wide centred in a control 100 wide has dx = -20: covered runs from 0 to 100 and
  // the source from 20 to 120, cropping 20 on each side.
  const TRect covered = Intersection(control, Rect(dx, dy, dx + whole.Width(), dy + whole.Height()));
  if (covered.Width() <= 0) return {};
  target.CopyRect(Rect(left + covered.Left, top + covered.Top, left + covered.Right, top + covered.Bottom),
                  picture_->Canvas(),
                  Rect(covered.Left - dx, covered.Top - dy, covered.Right - dx, covered.Bottom - dy));
  return covered;
}

void TImage::Paint(TCanvas& surface) { DrawShown(surface, Left(), Top()); }

TTimer::TTimer() : timer_(std::make_unique<QTimer>()) {
  // Qt's default coarse timers may fire up to 5% early; a card's pause must never end
  // before its time.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (OnTimer) RunHandler([this] { OnTimer(this); });
  });
  Restart();
}

// Defined here, where QTimer is a complete type, as unique_ptr needs for deleting it.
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
  // Stopping first leaves the timer off when it is disabled or the interval is 0 or less;
  // otherwise a full interval counts from now.
  timer_->stop();
  if (enabled_ && interval_ > 0) timer_->start(interval_);
}
