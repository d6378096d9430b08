#pragma once
// The common controls that the programs use: the progress bar.
#include "platform/ui/Controls.h"

// A bar that fills from Min to Max as Position rises; it shows no text.
class TProgressBar : public TWinControl {
public:
  explicit TProgressBar(TWinParent parent);

  int Min() const;
  int Max() const;
  void SetMin(int value);
  void SetMax(int value);
  int Position() const;
  // Kept within Min to Max, and drawn at once: a long step that follows keeps it on screen.
  void SetPosition(int value);
};
