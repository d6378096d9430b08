#pragma once
// The text event: the text dialog, and the placement of one text, kept with its row
// beside the text picture.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

// Where and how a text is written on its background; X and Y are the text picture's
// top-left corner on the background, in pixels.
class TDataTexte : public TObject {
public:
  std::unique_ptr<TFont> Font = std::make_unique<TFont>();  // belongs to the record
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool Shadow = false;
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The text dialog: the message, its font, alignment and shadow, and the event's
// transition and timing. Its OK writes the row and goes on to the placement window,
// leaving the main window disabled until the text is placed.
class TForm3 : public TForm {
public:
  TForm3();
  ~TForm3() override;

  TGroupBox GroupBox1;
  TLabel Label1;
  TComboBox ComboBox1;  // the transition
  TLabel Label2;
  TSpinEdit SpinEdit1;  // the timing
  TGroupBox GroupBox2;
  TButton Button1;      // "&Fonts"
  TCheckBox CheckBox1;  // "Add &Shadow"
  TRadioGroup RadioGroup1;
  TRadioButton RadioButton1;  // "&Left"
  TRadioButton RadioButton2;  // "&Centered"
  TRadioButton RadioButton3;  // "&Right"
  TLabel Label3;
  TMemo Memo1;      // the message
  TButton Button2;  // "&OK"
  TButton Button3;  // "&Cancel"
  TFontDialog FontDialog1;
  TImage ImageTexte;  // hidden: the scratch bitmap of every capture

  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void RadioButton1Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  void RadioButton3Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // The memo aligned as a row's text is, with the radio button of that alignment checked.
  void ShowAlignment(TAlignment alignment);

private:
  void PlaceControls();
  void PlaceFontControls();
  void BindHandlers();
  // The background in force above EditRow once OK's checks pass; empty, with the failed
  // check's message shown, when one does not.
  std::optional<std::string> CheckedBackground() const;
  // The memo's lines as it shows them, each followed by CR.
  std::string Message() const;
  void AlignMemo(TAlignment alignment);
};

extern TForm3* Form3;

}  // namespace authoring
