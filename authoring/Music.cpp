/*
 * Sets up the media dialog for MIDI files and adds the ways out that write no row. Choosing,
 * testing and OK run in TMediaEventForm; Cancel and the close box are handled here, and both stop
 * a test play. The constructor publishes the window in Form8, and the destructor clears it.
 */
#include "authoring/Music.h"

#include "authoring/menu.h"

namespace authoring {

TForm8* Form8 = nullptr;

TForm8::TForm8()
    : TMediaEventForm({.File = {.Title = "Midi Music File", .Mask = "*.MID", .Filter = "Midi files (*.Mid)|*.MID"},
                       .TestCaption = "&Test Music",
                       .KindWord = Kind::Music,
                       .NoFileMessage = "You must select a midi file."},
                      88, 27) {
  Form8 = this;
  DrawDecoration();
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm8::~TForm8() {
  // A later instance may have taken over the pointer, which must then stay.
  if (Form8 == this) Form8 = nullptr;
}

// A staff of five lines with three notes.
void TForm8::DrawDecoration() {
  TCanvas& canvas = Image1.Canvas();
  canvas.Brush.Color = clBtnFace;
  canvas.FillRect(Rect(0, 0, Image1.Width(), Image1.Height()));
  // The staff lines fall at y = 3, 8, 13, 18 and 23, inside the 27-pixel height.
  for (int line = 0; line < 5; ++line)
    for (int x = 0; x < Image1.Width(); ++x) canvas.SetPixel(x, 3 + line * 5, clBlack);
  canvas.Brush.Color = clBlack;
  const struct {
    int X;
    int Y;
  } notes[] = {{16, 16}, {40, 11}, {64, 6}};
  for (const auto& note : notes) {
    canvas.FillRect(Rect(note.X, note.Y, note.X + 6, note.Y + 4));
    // The stem runs down the right edge of the note's head: for the note at (16, 16), x = 21 and y
    // from 4 to 17.
    for (int y = note.Y - 12; y < note.Y + 2; ++y) canvas.SetPixel(note.X + 5, y, clBlack);
  }
}

void TForm8::Button2Click(TObject*) {
  ReturnToMainWindow(*this);
  StopTestPlay();
}

void TForm8::FormCloseQuery(TObject*, bool& CanClose) {
  // The query comes before the close, so the sound ends while the window is still open.
  StopTestPlay();
  CanClose = true;
}

void TForm8::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
