/*
 * Lets the user pick the transition and timing of the card window's opening and writes them over
 * the row at EditRow. The controls are laid out by the helpers in Pause.cpp, which the
 * restore-background dialog also uses. OK writes the row and returns to the main window; Cancel
 * returns without writing.
 */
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
  LayOutTimingDialog({Label1, ComboBox1, WindowOpeningTransitions()}, Label2, SpinEdit1);
  // Button2 is OK and Button1 is Cancel here, the reverse of the pause dialog, so the handlers
  // below are swapped too.
  LayOutDialogButtons(Button2, "Ok", Button1, "Cancel");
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
  // EditRow must already name the "Open window" row, because its four cells are overwritten
  // without a look at the old kind.
  list.SetRow(list.EditRow, {Kind::OpenWindow, "None", ComboBox1.Text(), SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm6::Button1Click(TObject*) { ReturnToMainWindow(*this); }

void TForm6::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
