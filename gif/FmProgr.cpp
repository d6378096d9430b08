#include "gif/FmProgr.h"

#include <cmath>
#include <memory>

TProgressForm::TProgressForm() : Gauge1(*this) {
  SetCaption("Progress");
  SetWidth(275);
  SetHeight(157);
  // The gauge fills the client area.
  Gauge1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  Gauge1.Kind = TGaugeKind::gkNeedle;
  Gauge1.ForeColor = clBlue;
  Gauge1.SetProgress(0);
}

void TProgressForm::SetProgress(float fraction) {
  if (fraction <= 0.9999f) {
    if (!Visible()) Show();
    Gauge1.SetProgress(static_cast<int>(std::nearbyint(static_cast<double>(fraction) * 100.0)));
  } else {
    Hide();
  }
}

namespace {
std::unique_ptr<TProgressForm> progressForm;
// Its window must go before the application object does, not at program exit.
void ReleaseProgressForm() { progressForm.reset(); }
}  // namespace

TProgressForm& ProgressForm() {
  if (!progressForm) {
    progressForm = std::make_unique<TProgressForm>();
    AtApplicationExit(ReleaseProgressForm);
  }
  return *progressForm;
}

void ShowProgress(float fraction) {
  ProgressForm().SetProgress(fraction);
  AppHooks::ProcessMessages();
}
