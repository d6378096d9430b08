#pragma once
// The text event: the text dialog, and the placement of one text, kept with its row
// beside the text picture.
#include <cstdint>
#include <memory>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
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
// transition and timing. Its OK writes the row and goes on to the placement window.
class TForm3 : public TForm {
public:
  TForm3();
  ~TForm3() override;

  TGroupBox GroupBox1;
  TCheckBox CheckBox1;  // "Add &Shadow"
  TImage ImageTexte;    // hidden: the scratch bitmap of every capture
};

extern TForm3* Form3;

}  // namespace authoring
