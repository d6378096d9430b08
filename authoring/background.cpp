/*
 * Lets the user pick a BMP or GIF picture, see it first, and store it as a row with a transition
 * and timing. A change in the file list fills the name box, and the name box in turn decides
 * whether the picture or the "No Preview" label shows. Reading a picture can let further
 * selections in, so previewState_ keeps one read from nesting in another. OK, Cancel and closing
 * the window all go back through ReturnToMainWindow.
 */
#include "authoring/background.h"

#include "authoring/Pause.h"
#include "authoring/PictureFile.h"
#include "authoring/Transitions.h"
#include "authoring/menu.h"

namespace authoring {

TForm2* Form2 = nullptr;

TForm2::TForm2()
    : TFileEventForm({.Title = "Background Image",
                      .Mask = "*.BMP;*.GIF",
                      .Filter = "All files (*.BMP,*.GIF)|*.BMP;*.GIF|Bitmap (*.BMP)|*.BMP|Compuserve GIF (*.GIF)|*.GIF"}),
      CheckBox1(GroupBox1),
      Image1(GroupBox1),
      Label3(GroupBox1),
      Label1(GroupBox1),
      ComboBox1(GroupBox1),
      Label2(GroupBox1),
      SpinEdit1(GroupBox1),
      Button1(GroupBox1),
      Button2(GroupBox1) {
  Form2 = this;
  PlacePreview();
  PlaceEventControls();
  BindHandlers();
}

TForm2::~TForm2() {
  if (Form2 == this) Form2 = nullptr;
}

void TForm2::PlacePreview() {
  CheckBox1.SetCaption("Preview Image");
  CheckBox1.SetBounds(324, 19, 160, 17);
  CheckBox1.SetChecked(true);
  Image1.SetBounds(320, 48, 169, 113);
  Image1.SetStretch(true);
  Image1.SetCenter(true);
  // Hidden at first because no file is named yet; Edit1Change swaps the picture and the label once
  // the name box has text.
  Image1.SetVisible(false);
  TFont font;
  font.Name = "Arial";
  font.Size = 14;  // 19 pixels high
  font.Color = clLime;
  font.Style.Bold = true;
  Label3.SetFont(font);
  Label3.SetTransparent(true);
  Label3.SetCaption("No Preview");
  // Centres the label over the 169 by 113 preview, so its font and caption must be set before its
  // size is read. A label 89 pixels wide goes to 320 + 40 = 360.
  Label3.SetLeft(320 + (169 - Label3.Width()) / 2);
  Label3.SetTop(48 + (113 - Label3.Height()) / 2);
}

void TForm2::PlaceEventControls() {
  Label1.SetCaption("Transition");
  Label1.SetBounds(324, 172, 48, 13);
  ComboBox1.SetBounds(376, 168, 113, 22);
  ComboBox1.SetItems(BackgroundTransitions());
  Label2.SetCaption("Timing");
  Label2.SetBounds(324, 198, 48, 13);
  SpinEdit1.SetBounds(376, 195, 113, 22);
  SetUpTimingSpin(SpinEdit1);
  Button1.SetCaption("&OK");
  Button1.SetBounds(320, 224, 169, 25);
  Button2.SetCaption("&Cancel");
  Button2.SetBounds(320, 256, 169, 25);
  ActiveControl = &Button2;
}

void TForm2::BindHandlers() {
  FileListBox1.OnChange = [this](TObject* s) { FileListBox1Change(s); };
  Edit1.OnChange = [this](TObject* s) { Edit1Change(s); };
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

void TForm2::FileListBox1Change(TObject*) {
  // A selection made while a preview is read is shown when that preview is done, so
  // that one read never starts inside another.
  if (previewState_ != TPreviewState::Idle) {
    previewState_ = TPreviewState::Outdated;
    return;
  }
  do {
    // Set back to Reading on each pass, so that only a change during this pass marks it Outdated.
    // Three changes during one read cost a single further pass, which shows the last selection.
    previewState_ = TPreviewState::Reading;
    ShowSelection();
  } while (previewState_ == TPreviewState::Outdated);
  previewState_ = TPreviewState::Idle;
}

void TForm2::ShowSelection() {
  const std::string path = FileListBox1.FileName();
  // The name is set before the picture is read and even when previewing is off, because OK tests
  // this box and not the preview.
  Edit1.SetText(ExtractFileName(path));
  if (!CheckBox1.Checked() || path.empty()) return;
  Preview(path);
}

void TForm2::Preview(const std::string& path) {
  // A picture that cannot be read leaves the previous one in place; the name box keeps
  // the file's name, so OK still takes the file.
  try {
    const std::unique_ptr<TBitmap> picture = LoadPicture(path);
    Image1.SetPicture(*picture);
  } catch (const std::exception& e) {
    // Shown here and not passed on, so FileListBox1Change still gets to set its state back to
    // Idle; otherwise later selections would only be marked Outdated.
    Application->ShowException(e);
  }
}

void TForm2::Edit1Change(TObject*) {
  const bool named = !Edit1.Text().empty();
  Label3.SetVisible(!named);
  Image1.SetVisible(named);
}

void TForm2::Button1Click(TObject*) {
  const struct {
    bool Missing;
    const char* Message;
  } checks[] = {{Edit1.Text().empty(), "You must select a picture for the background."},
                {ComboBox1.Text().empty(), "You must select a transition for this event."},
                {SpinEdit1.Text().empty(), "You must select a timing for this event."}};
  // Reports the first missing field in the order picture, transition, timing, and leaves the
  // dialog open with nothing written.
  for (const auto& check : checks) {
    if (check.Missing) {
      InformationBox(check.Message);
      return;
    }
  }
  // The row takes the file list's full name, while the name box shows only the part after the
  // folder.
  Form1->EventList.PlaceRow({Kind::Background, FileListBox1.FileName(), ComboBox1.Text(), SpinEdit1.Text()});
  ReturnToMainWindow(*this);
}

void TForm2::Button2Click(TObject*) { ReturnToMainWindow(*this); }

void TForm2::FormClose(TObject*, TCloseAction&) { ReturnToMainWindow(*this); }

}  // namespace authoring
