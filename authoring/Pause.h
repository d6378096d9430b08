#pragma once
// The pause dialog: the timing of a "Pause" event.
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm4 : public TForm {
public:
  TForm4();
  ~TForm4() override;

  TGroupBox GroupBox1;
  TLabel Label1;
  TSpinEdit SpinEdit1;
  TButton Button1;  // "&Ok"
  TButton Button2;  // "&Cancel"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm4* Form4;

// A timing spin box: whole seconds from 1 to 100, 1 at start.
void SetUpTimingSpin(TSpinEdit& spin);

}  // namespace authoring
