#include "authoring/Text.h"

namespace authoring {

TForm3* Form3 = nullptr;

TForm3::TForm3() : GroupBox1(*this), CheckBox1(GroupBox1), ImageTexte(*this) {
  Form3 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetClientWidth(495);
  SetClientHeight(289);
  GroupBox1.SetCaption("Text ");
  GroupBox1.SetBounds(0, 0, 495, 289);
  CheckBox1.SetCaption("Add &Shadow");
  ImageTexte.SetVisible(false);
}

TForm3::~TForm3() {
  if (Form3 == this) Form3 = nullptr;
}

}  // namespace authoring
