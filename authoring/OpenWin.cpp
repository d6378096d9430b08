#include "authoring/OpenWin.h"

#include "authoring/Pause.h"
#include "authoring/Transitions.h"
#include "authoring/menu.h"

namespace authoring {

TForm6* Form6 = nullptr;

TForm6::TForm6()
    : GroupBox1(*this),
      Label1(GroupBox1),
      ComboBox1(GroupBox1),
      Label2(GroupBox1),
      SpinEdit1(GroupBox1),
      Button2(GroupBox1),
      Button1(GroupBox1) {
  Form6 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetClientWidth(206);
  SetClientHeight(141);
  GroupBox1.SetCaption("Window Opening");
  GroupBox1.SetBounds(0, 0, 206, 141);
  Label1.SetCaption("Transition");
  Label1.SetBounds(12, 32, 60, 16);
  ComboBox1.SetBounds(80, 28, 113, 22);
  ComboBox1.SetItems(WindowOpeningTransitions());
  Label2.SetCaption("Timing");
  Label2.SetBounds(12, 66, 60, 16);
  SpinEdit1.SetBounds(80, 62, 113, 22);
  SetUpTimingSpin(SpinEdit1);
  Button2.SetCaption("Ok");
  Button2.SetBounds(12, 102, 85, 25);
  Button1.SetCaption("Cancel");
  Button1.SetBounds(108, 102, 85, 25);
  ActiveControl = &Button1;
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm6::~TForm6() {
  if (Form6 == this) Form6 = nullptr;
}

void TForm6::Button2Click(TObject*) {
  // In place: no row moves, whatever the edit mode says.
  TEventList& list = Form1->EventList;
  list.SetRow(list.EditRow, {Kind::OpenWindow, "None", ComboBox1.Text(), SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm6::Button1Click(TObject*) { ReturnToMainWindow(*this); }

void TForm6::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
