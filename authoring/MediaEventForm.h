#pragma once
// What the sound effect and music dialogs share: a file chosen in the file chooser,
// tried with the test button before it is written as an event. A test play never goes
// on behind a hidden dialog: OK, Cancel and the close box stop it, picking another file
// does not.
#include <string>

#include "authoring/FileEventForm.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/MPlayer.h"

namespace authoring {

class TMediaEventForm : public TFileEventForm {
public:
  ~TMediaEventForm() override;

  TButton Button3;  // the test button
  TButton Button1;  // "&OK"
  TButton Button2;  // "&Cancel"
  TMediaPlayer MediaPlayer1;
  TImage Image1;  // a decoration, without behaviour

  void Button3Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void FileListBox1Click(TObject* Sender);

protected:
  struct TMediaKind {
    TFileKind File;
    const char* TestCaption;
    const char* KindWord;      // of the row written
    const char* NoFileMessage;
  };
  TMediaEventForm(const TMediaKind& kind, int decorationWidth, int decorationHeight);
  // Stops the test play if it is playing; the file stays open in the media player.
  void StopTestPlay();

private:
  std::string kindWord_;
  std::string noFileMessage_;
};

}  // namespace authoring
