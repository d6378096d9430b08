/*
 * Builds the sound effect dialog on the shared media form, which receives the WAV filter, the
 * event kind and the message texts, and adds a drawn picture and its own exits. Both exits stop
 * the test sound before they enable the main window again.
 */
#include "authoring/Sound2.h"

#include "authoring/menu.h"

namespace authoring {

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : TMediaEventForm({.File = {.Title = "Wave Sound File ", .Mask = "*.Wav", .Filter = "Wave Files (*.Wav)|*.Wav"},
                       .TestCaption = "&Test Sound",
                       .KindWord = Kind::SoundEffect,
                       .NoFileMessage = "You must select a sound file."},
                      79, 25) {
  Form5 = this;
  DrawDecoration();
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm5::~TForm5() {
  if (Form5 == this) Form5 = nullptr;
}

// A square wave, as a sound file holds one.
void TForm5::DrawDecoration() {
  TCanvas& canvas = Image1.Canvas();
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(Rect(0, 0, Image1.Width(), Image1.Height()));
  const int high = 4;
  const int low = Image1.Height() - 5;
  // The level flips every 8 pixels: x 0 to 7 lies at y 4, x 8 to 15 at the height minus 5, and x
  // 0, 8, 16 and so on also get the vertical edge.
  for (int x = 0; x < Image1.Width(); ++x) {
    const bool up = (x / 8) % 2 == 0;
    canvas.SetPixel(x, up ? high : low, clBlue);
    if (x % 8 == 0)
      for (int y = high; y <= low; ++y) canvas.SetPixel(x, y, clBlue);
  }
}

void TForm5::Button2Click(TObject*) {
  StopTestPlay();
  ReturnToMainWindow(*this);
}

void TForm5::FormClose(TObject*, TCloseAction&) {
  StopTestPlay();
  Form1->SetEnabled(true);
}

}  // namespace authoring
