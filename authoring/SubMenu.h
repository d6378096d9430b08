#pragma once
// The event chooser: the main window's Insert opens it, and each of its buttons starts the
// insertion of one kind of event before the selected row.
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm10 : public TForm {
public:
  TForm10();
  ~TForm10() override;

  TGroupBox GroupBox1;
  TButton Button1;  // "B&ackground Image"
  TButton Button2;  // "&Text Message"
  TButton Button3;  // "&Wave File"
  TButton Button4;  // "&Midi Music File"
  TButton Button5;  // "&Pause"
  TButton Button7;  // "&Restore Background"
  TButton Button6;  // "&Cancel"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button7Click(TObject* Sender);
  void Button6Click(TObject* Sender);

private:
  // Hands over to an event dialog for an insertion at the selected row, placed where the
  // chooser stands; nameBox, when given, is emptied first.
  void InsertWith(TForm& dialog, TEdit* nameBox);
};

extern TForm10* Form10;

}  // namespace authoring
