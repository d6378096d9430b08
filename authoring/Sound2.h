#pragma once
// The sound effect dialog: a WAV file, tried before it is chosen, written as a "Sound
// effect" event.
#include "authoring/MediaEventForm.h"

namespace authoring {

class TForm5 : public TMediaEventForm {
public:
  TForm5();
  ~TForm5() override;

  void Button2Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

private:
  void DrawDecoration();
};

extern TForm5* Form5;

}  // namespace authoring
