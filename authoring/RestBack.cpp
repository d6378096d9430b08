#include "authoring/RestBack.h"

#include "authoring/Pause.h"
#include "authoring/Transitions.h"
#include "authoring/menu.h"

namespace authoring {

TForm12* Form12 = nullptr;

TForm12::TForm12()
    : GroupBox1(*this),
      Label1(GroupBox1),
      ComboBox1(GroupBox1),
      Label2(GroupBox1),
      SpinEdit1(GroupBox1),
      Button2(GroupBox1),
      Button1(GroupBox1) {
  Form12 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSizeable);
  SetWidth(214);
  SetHeight(168);
  GroupBox1.SetCaption("Clear Text");
  GroupBox1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  Label1.SetCaption("Transition");
  Label1.SetBounds(12, 32, 60, 16);
  ComboBox1.SetBounds(80, 28, 113, 22);
  ComboBox1.SetItems(BackgroundTransitions());
  Label2.SetCaption("Timing");
  Label2.SetBounds(12, 66, 60, 16);
  SpinEdit1.SetBounds(80, 62, 113, 22);
  SetUpTimingSpin(SpinEdit1);
  Button2.SetCaption("&Ok");
  Button2.SetBounds(12, 102, 85, 25);
  Button1.SetCaption("&Cancel");
  Button1.SetBounds(108, 102, 85, 25);
  ActiveControl = &ComboBox1;  // first in tab order
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm12::~TForm12() {
  if (Form12 == this) Form12 = nullptr;
}

void TForm12::Button2Click(TObject*) {
  Form1->EventList.PlaceRow({Kind::RestoreBackground, "", ComboBox1.Text(), SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm12::Button1Click(TObject*) { ReturnToMainWindow(*this); }

void TForm12::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
