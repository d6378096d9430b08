#pragma once
// The progress window: a needle gauge that shows a fraction of work done.
#include "platform/ui/Forms.h"
#include "platform/ui/Gauges.h"

class TProgressForm : public TForm {
public:
  TProgressForm();

  TGauge Gauge1;

  // At most 0.9999: shown, needle at fraction x 100 rounded half to even; above that
  // (or not a number): hidden.
  void SetProgress(float fraction);
};

// The one progress window, made hidden on first use; it goes with the application object.
TProgressForm& ProgressForm();

// SetProgress on the progress window, then one turn of the message loop.
void ShowProgress(float fraction);
