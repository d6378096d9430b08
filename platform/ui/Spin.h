#pragma once
// The spin box: a whole number changed only with its arrows or the Up and Down keys.
// Typing and pasting are refused with a beep; the text that the program set reads back
// unchanged, an empty one included.
#include <string>

#include "platform/ui/Controls.h"

class TSpinEdit : public TWinControl {
public:
  explicit TSpinEdit(TWinParent parent);
  int MinValue = 0;
  int MaxValue = 100;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The number the text holds, else MinValue; within MinValue to MaxValue.
  int Value() const;
  void SetValue(int value);
  // One step of the arrows (+1 up, -1 down).
  void StepBy(int steps);

private:
  friend class SpinWidget;
  std::string text_;
};
