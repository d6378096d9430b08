#pragma once
// The window-opening dialog: how the card's window opens (the "Open window" row).
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm6 : public TForm {
public:
  TForm6();
  ~TForm6() override;

  TGroupBox GroupBox1;
  TLabel Label1;
  TComboBox ComboBox1;
  TLabel Label2;
  TSpinEdit SpinEdit1;
  TButton Button2;  // "Ok"
  TButton Button1;  // "Cancel"

  void Button2Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm6* Form6;

}  // namespace authoring
