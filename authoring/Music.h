#pragma once
// The music dialog: a MIDI file, tried before it is chosen, written as a "Music" event.
#include "authoring/MediaEventForm.h"

namespace authoring {

class TForm8 : public TMediaEventForm {
public:
  TForm8();
  ~TForm8() override;

  void Button2Click(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);

private:
  void DrawDecoration();
};

extern TForm8* Form8;

}  // namespace authoring
