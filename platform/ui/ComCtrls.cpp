/*
 * Wraps a Qt progress bar that itself holds the range and position, so no copy here can fall out
 * of step.
 */
#include "platform/ui/ComCtrls.h"

#include <algorithm>

#include <QProgressBar>

namespace {
QProgressBar* Bar(const TProgressBar& control) { return static_cast<QProgressBar*>(control.Widget()); }
}  // namespace

TProgressBar::TProgressBar(TWinParent parent) : TWinControl(parent, new QProgressBar()) {
  Bar(*this)->setTextVisible(false);
  Bar(*this)->setRange(0, 100);
  Bar(*this)->setValue(0);
}

int TProgressBar::Min() const { return Bar(*this)->minimum(); }
int TProgressBar::Max() const { return Bar(*this)->maximum(); }
void TProgressBar::SetMin(int value) { Bar(*this)->setMinimum(value); }
void TProgressBar::SetMax(int value) { Bar(*this)->setMaximum(value); }
int TProgressBar::Position() const { return Bar(*this)->value(); }

void TProgressBar::SetPosition(int value) {
  // std::clamp needs its lower bound not above its upper one, which the inner max ensures.
  Bar(*this)->setValue(std::clamp(value, Min(), std::max(Min(), Max())));
  // repaint() draws before returning, whereas update() would wait for the event loop.
  Bar(*this)->repaint();
}
