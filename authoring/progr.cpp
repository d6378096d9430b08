/*
 * Lays out a fixed 235 by 62 tool window, a label above a bar running from 0 to 100, and publishes
 * it through the global Form9 from construction until destruction.
 */
#include "authoring/progr.h"

namespace authoring {

TForm9* Form9 = nullptr;

TForm9::TForm9() : Label1(*this), ProgressBar1(*this) {
  Form9 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsToolWindow);
  SetBorderIcons({.SystemMenu = false, .Minimize = false, .Maximize = false});
  SetFormStyle(TFormStyle::fsStayOnTop);
  Position = TPosition::poScreenCenter;
  SetClientWidth(235);
  SetClientHeight(62);
  // Label1 along the top, ProgressBar1 along the bottom.
  Label1.SetAutoSize(false);
  Label1.SetAlignment(TAlignment::taCenter);
  Label1.SetBounds(0, 0, 235, 41);
  ProgressBar1.SetBounds(0, 62 - 16, 235, 16);
  ProgressBar1.SetMin(0);
  ProgressBar1.SetMax(100);
}

TForm9::~TForm9() {
  // Form9 may already point to a later window, which must stay reachable.
  if (Form9 == this) Form9 = nullptr;
}

void TForm9::Progresse(int Value) { ProgressBar1.SetPosition(Value); }

void TForm9::Labl(const std::string& S) { Label1.SetCaption(S); }

}  // namespace authoring
