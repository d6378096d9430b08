#pragma once
// The sample gauge control, needle kind: a dial whose needle turns from left (0) to
// right (100) over a half circle.
#include "platform/ui/Controls.h"

enum class TGaugeKind { gkNeedle };

class TGauge : public TControl {
public:
  explicit TGauge(TForm& parent) : TControl(parent) {}

  TGaugeKind Kind = TGaugeKind::gkNeedle;
  TColor ForeColor = clBlack;
  TColor BackColor = clWhite;

  int Progress() const { return progress_; }
  void SetProgress(int value);  // kept within 0 to 100

  void Paint(TCanvas& surface) override;

private:
  int progress_ = 0;
};
