#pragma once
// The restore-background dialog: the transition and timing of a "Restore Background"
// event, which shows the latest background again over the texts written on it.
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm12 : public TForm {
public:
  TForm12();
  ~TForm12() override;

  TGroupBox GroupBox1;
  TLabel Label1;
  TComboBox ComboBox1;
  TLabel Label2;
  TSpinEdit SpinEdit1;
  TButton Button2;  // "&Ok"
  TButton Button1;  // "&Cancel"

  void Button2Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm12* Form12;

}  // namespace authoring
