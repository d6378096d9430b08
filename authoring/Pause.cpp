/*
 * Runs the pause dialog and holds the layout helpers that the window-opening and
 * restore-background dialogs share. Those two call LayOutTimingDialog and LayOutDialogButtons from
 * their constructors; the pause dialog has its own narrower layout and shares just the spin box
 * set-up. OK passes the spin box's text to PlaceRow, which inserts or replaces according to
 * EditMode.
 */
#include "authoring/Pause.h"

#include "authoring/menu.h"

namespace authoring {

TForm4* Form4 = nullptr;

void SetUpTimingSpin(TSpinEdit& spin) {
  spin.MinValue = 1;
  spin.MaxValue = 100;
  // Set after the bounds, so that the start value falls within the range already in force.
  spin.SetValue(1);
}

// The record is passed by value but holds references, so the calls below change the dialog's own
// controls.
void LayOutTimingDialog(TTransitionRow transition, TLabel& timingLabel, TSpinEdit& timing) {
  transition.Label.SetCaption("Transition");
  transition.Label.SetBounds(12, 32, 60, 16);
  transition.List.SetBounds(80, 28, 113, 22);
  transition.List.SetItems(transition.Names);
  timingLabel.SetCaption("Timing");
  timingLabel.SetBounds(12, 66, 60, 16);
  timing.SetBounds(80, 62, 113, 22);
  SetUpTimingSpin(timing);
}

void LayOutDialogButtons(TButton& ok, const char* okCaption, TButton& cancel, const char* cancelCaption) {
  ok.SetCaption(okCaption);
  ok.SetBounds(12, 102, 85, 25);
  cancel.SetCaption(cancelCaption);
  // The right edge, 108 + 85 = 193, matches that of the fields above, 80 + 113.
  cancel.SetBounds(108, 102, 85, 25);
}

TForm4::TForm4() : GroupBox1(*this), Label1(GroupBox1), SpinEdit1(GroupBox1), Button1(GroupBox1), Button2(GroupBox1) {
  Form4 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetClientWidth(185);
  SetClientHeight(116);
  GroupBox1.SetCaption("Pause");
  GroupBox1.SetBounds(0, 0, 185, 116);
  Label1.SetCaption("Timing ");
  Label1.SetBounds(16, 36, 40, 16);
  SpinEdit1.SetBounds(72, 32, 97, 22);
  SetUpTimingSpin(SpinEdit1);
  Button1.SetCaption("&Ok");
  Button1.SetBounds(16, 76, 73, 25);
  Button2.SetCaption("&Cancel");
  Button2.SetBounds(96, 76, 73, 25);
  ActiveControl = &Button2;
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm4::~TForm4() {
  if (Form4 == this) Form4 = nullptr;
}

void TForm4::Button1Click(TObject*) {
  Form1->EventList.PlaceRow({Kind::Pause, "None", "None", SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm4::Button2Click(TObject*) { ReturnToMainWindow(*this); }

// Closing by the close box does not pass through the button handlers, so the main window is
// enabled again here.
void TForm4::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
