#include "platform/ui/Controls.h"

#include "platform/ui/Forms.h"

TControl::TControl(TForm& parent) : parent_(parent) { parent_.AddControl(*this); }

TControl::~TControl() { parent_.RemoveControl(*this); }

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

void TControl::SetVisible(bool value) {
  visible_ = value;
  Invalidate();
}

void TControl::Invalidate() { parent_.ControlInvalidated(); }

void TControl::Repaint() { parent_.Repaint(); }
