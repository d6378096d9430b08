#pragma once
// The background dialog: a Windows bitmap or GIF picture, chosen with a preview, with
// its transition and timing, written as a "Background" event.
#include "authoring/FileEventForm.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"

namespace authoring {

class TForm2 : public TFileEventForm {
public:
  TForm2();
  ~TForm2() override;

  TCheckBox CheckBox1;  // "Preview Image"
  TImage Image1;        // the preview
  TLabel Label3;        // "No Preview", in the preview's place
  TLabel Label1;
  TComboBox ComboBox1;  // the transition
  TLabel Label2;
  TSpinEdit SpinEdit1;  // the timing
  TButton Button1;      // "&OK"
  TButton Button2;      // "&Cancel"

  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void FileListBox1Change(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Edit1Change(TObject* Sender);

private:
  void PlacePreview();
  void PlaceEventControls();
  void BindHandlers();
  void ShowSelection();
  void Preview(const std::string& path);

  // The GIF reader lets messages through while it reads, so the selection can change
  // in the middle of a preview.
  enum class TPreviewState { Idle, Reading, Outdated };
  TPreviewState previewState_ = TPreviewState::Idle;
};

extern TForm2* Form2;

}  // namespace authoring
