/*
 * Writes a "Restore Background" row from a transition list and a timing box. OK passes the cells
 * to the event list, which inserts or replaces at EditRow, then goes back to the main window;
 * Cancel goes back without touching the list.
 */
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
  // The whole window, frame included, has the size; the group box fills what lies inside.
  GroupBox1.SetBounds(0, 0, ClientWidth(), ClientHeight());
  OnResize = [this](TObject*) { GroupBox1.SetBounds(0, 0, ClientWidth(), ClientHeight()); };
  LayOutTimingDialog({Label1, ComboBox1, BackgroundTransitions()}, Label2, SpinEdit1);
  LayOutDialogButtons(Button2, "&Ok", Button1, "&Cancel");
  ActiveControl = &ComboBox1;  // first in tab order
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm12::~TForm12() {
  if (Form12 == this) Form12 = nullptr;
}

void TForm12::Button2Click(TObject*) {
  // The event names no file, so its data cell stays empty. BackgroundAbove matches on the kind
  // "Background" and so passes over this row when it looks for a picture.
  Form1->EventList.PlaceRow({Kind::RestoreBackground, "", ComboBox1.Text(), SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm12::Button1Click(TObject*) { ReturnToMainWindow(*this); }

void TForm12::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
