#pragma once
// The pause dialog: the timing of a "Pause" event.
#include <string>
#include <vector>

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

// The transition row of a timing dialog: its label, its list and the list's names.
struct TTransitionRow {
  TLabel& Label;
  TComboBox& List;
  const std::vector<std::string>& Names;
};
// The transition row over the timing row, as the window-opening and restore-background
// dialogs show them.
void LayOutTimingDialog(TTransitionRow transition, TLabel& timingLabel, TSpinEdit& timing);
// Their OK and Cancel buttons, side by side under the two rows.
void LayOutDialogButtons(TButton& ok, const char* okCaption, TButton& cancel, const char* cancelCaption);

}  // namespace authoring
