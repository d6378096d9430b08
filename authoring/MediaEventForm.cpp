#include "authoring/MediaEventForm.h"

#include "authoring/menu.h"

namespace authoring {

TMediaEventForm::TMediaEventForm(const TMediaKind& kind, int decorationWidth, int decorationHeight)
    : TFileEventForm(kind.File),
      Button3(GroupBox1),
      Button1(GroupBox1),
      Button2(GroupBox1),
      Image1(GroupBox1),
      kindWord_(kind.KindWord),
      noFileMessage_(kind.NoFileMessage) {
  // The right edge stays at 489, in line with the buttons (320 + 169); a width of 88 gives a left
  // of 401.
  Image1.SetBounds(489 - decorationWidth, 21, decorationWidth, decorationHeight);
  Button3.SetCaption(kind.TestCaption);
  Button3.SetBounds(320, 88, 169, 25);
  Button1.SetCaption("&OK");
  Button1.SetBounds(320, 224, 169, 25);
  Button2.SetCaption("&Cancel");
  Button2.SetBounds(320, 256, 169, 25);
  MediaPlayer1.Visible = false;
  ActiveControl = &Button2;
  FileListBox1.OnClick = [this](TObject* s) { FileListBox1Click(s); };
  Button3.OnClick = [this](TObject* s) { Button3Click(s); };
  // Button2 gets no handler here; the derived dialog has to set it, as TForm8 does.
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
}

TMediaEventForm::~TMediaEventForm() = default;

void TMediaEventForm::StopTestPlay() {
  if (MediaPlayer1.Mode() == TMPModes::mpPlaying) MediaPlayer1.Stop();
}

void TMediaEventForm::FileListBox1Click(TObject*) {
  const std::string path = FileListBox1.FileName();
  Edit1.SetText(ExtractFileName(path));
  if (!path.empty()) MediaPlayer1.FileName = path;
}

void TMediaEventForm::Button3Click(TObject*) {
  const std::string path = FileListBox1.FileName();
  if (path.empty()) return;
  MediaPlayer1.FileName = path;
  MediaPlayer1.Open();  // closes the file played before, so a new test starts at the beginning
  MediaPlayer1.Play();
}

void TMediaEventForm::Button1Click(TObject*) {
  StopTestPlay();
  // The name box may still name a file while the list selects none (another folder,
  // or a typed name): a row is never written without its path.
  if (Edit1.Text().empty() || FileListBox1.FileName().empty()) {
    InformationBox(noFileMessage_);
    return;
  }
  Form1->EventList.PlaceRow({kindWord_, FileListBox1.FileName(), "None", "None"});
  ReturnToMainWindow(*this);
}

}  // namespace authoring
