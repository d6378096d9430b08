#include "authoring/Previews.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "authoring/PictureFile.h"
#include "authoring/Text.h"
#include "authoring/menu.h"

namespace authoring {

TForm7* Form7 = nullptr;

namespace {

// Each channel halved on its own, so that no bit moves into the neighbouring channel.
TColor Darkened(TColor color) {
  TColor darker = 0;
  for (const TColor channel : {0x0000FF, 0x00FF00, 0xFF0000}) darker |= ((color & channel) >> 1) & channel;
  return darker;
}

// Where a side of the picture starts on the screen for the pointer at screen position
// pointer. A side longer than the screen's slides so that the two sides' ends meet as the
// pointer reaches them, which brings every part of the picture under the pointer; a side
// that fits stays at start.
int SlidOrigin(int pointer, int picture, int screen, int start) {
  if (picture <= screen) return start;
  const std::int64_t span = std::max(screen - 1, 1);
  const std::int64_t on = std::clamp<std::int64_t>(pointer, 0, span);
  return static_cast<int>(on - (on * (picture - 1) + span / 2) / span);
}

}  // namespace

TForm7::TForm7() : Image1(*this), Label1(*this) {
  Form7 = this;
  PlaceControls();
  BindHandlers();
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm7::PlaceControls() {
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsToolWindow);
  SetBorderIcons({.SystemMenu = false, .Minimize = false, .Maximize = false});
  SetFormStyle(TFormStyle::fsStayOnTop);
  Position = TPosition::poScreenCenter;
  SetClientWidth(688);
  SetClientHeight(453);
  Image1.SetBounds(0, 0, 688, 453);
  Label1.SetTransparent(true);
  Label1.SetVisible(false);
}

void TForm7::BindHandlers() {
  Image1.OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { Image1MouseMove(s, shift, x, y); };
  Label1.OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { Label1MouseMove(s, shift, x, y); };
  Image1.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    Image1MouseDown(s, b, shift, x, y);
  };
  Label1.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    Label1MouseDown(s, b, shift, x, y);
  };
}

TForm7::~TForm7() {
  if (Form7 == this) Form7 = nullptr;
}

void TForm7::FormCreate(TObject*) { Placing = false; }

void TForm7::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  if (!Placing) return;
  const int left = ClientScreenLeft(), top = ClientScreenTop();
  const int pointerX = left + X, pointerY = top + Y;
  const int slidLeft = SlidOrigin(pointerX, ClientWidth(), Screen::Width(), left);
  const int slidTop = SlidOrigin(pointerY, ClientHeight(), Screen::Height(), top);
  if (slidLeft != left) SetLeft(Left() + slidLeft - left);
  if (slidTop != top) SetTop(Top() + slidTop - top);
  Label1.SetTop(pointerY - slidTop);
  Label1.SetLeft(pointerX - slidLeft);
}

void TForm7::Label1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  Image1MouseMove(Sender, Shift, X + Label1.Left(), Y + Label1.Top());
}

void TForm7::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!Placing) return;
  Placing = false;
  // The label moves only with the pointer: a click with no move before it would fix the
  // text where the previous one was left.
  Label1.SetTop(Y);
  Label1.SetLeft(X);
  memorise();
  Form1->SetEnabled(true);
}

void TForm7::Label1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Image1MouseDown(Sender, Button, Shift, X + Label1.Left(), Y + Label1.Top());
}

void TForm7::memorise() {
  try {
    Capture();
  } catch (...) {
    // As for a background that cannot be loaded: a "Text" row never stands without its
    // text picture, and the program stays usable. The error box shows the message.
    Form1->EventList.TakeBackRow(RowBefore);
    ReturnToMainWindow(*this);
    throw;
  }
}

void TForm7::Capture() {
  if (Form3->CheckBox1.Checked()) DessineOmbre();
  std::unique_ptr<TGifFile> picture = CaptureTextPicture();
  TEventList& list = Form1->EventList;
  // Build Card writes the file under the row number the row has then; listing the name
  // makes sure a file of that name goes when the program closes.
  Form1->TempFiles.Add(Form1->WorkPath + "Texte" + std::to_string(list.EditRow) + ".gif");
  auto placement = std::make_unique<TDataTexte>();
  placement->X = Label1.Left();
  placement->Y = Label1.Top();
  placement->Font->Assign(Label1.Font());
  placement->Alignment = Label1.Alignment();
  placement->Shadow = Form3->CheckBox1.Checked();
  list.SetObject(TColumn::Kind, list.EditRow, std::move(placement));
  list.SetObject(TColumn::Data, list.EditRow, std::move(picture));
  ReturnToMainWindow(*this);
}

void TForm7::DessineOmbre() {
  TCanvas& canvas = Canvas();
  const TColor colour = Label1.Font().Color;
  // Each pixel is tested with the value it has when it is visited, so a pixel darkened
  // into the font's colour casts a shadow in its turn. Outside the client area the canvas
  // reads white and ignores writes, which changes nothing whatever the colour.
  const int height = ClientHeight();
  for (int y = 1; y <= height; ++y) {
    const int width = ClientWidth();
    for (int x = 1; x <= width; ++x)
      if (canvas.Pixel(x, y) == colour && canvas.Pixel(x + 2, y + 2) != colour)
        canvas.SetPixel(x + 2, y + 2, Darkened(canvas.Pixel(x + 2, y + 2)));
  }
}

void TForm7::LoadBackground(const std::string& path) {
  const std::unique_ptr<TBitmap> background = LoadPicture(path);
  Image1.SetPicture(*background);
  TBitmap& picture = Image1.Picture();
  picture.SetPixelFormat(TPixelFormat::pf8bit);
  SetClientHeight(picture.Height());
  SetClientWidth(picture.Width());
  Image1.SetBounds(0, 0, picture.Width(), picture.Height());
  // Centred for this background's size, which changes from one use to the next.
  SetLeft((Screen::Width() - Width()) / 2);
  SetTop((Screen::Height() - Height()) / 2);
  Show();
}

TRect TForm7::CaptureRect() const {
  const int left = Label1.Left(), top = Label1.Top();
  return Rect(left, top, std::min(left + Label1.Width() + 2, Image1.Width()),
              std::min(top + Label1.Height(), Image1.Height()));
}

std::unique_ptr<TGifFile> TForm7::CaptureTextPicture() {
  assert(Form3 && "the text dialog holds the scratch bitmap");
  const TRect source = CaptureRect();
  TBitmap& scratch = Form3->ImageTexte.Picture();
  // Every capture starts at 24 bits, so that no text picture inherits the palette of the
  // one before, and a rebuilt picture equals the placed one.
  scratch.SetPixelFormat(TPixelFormat::pf24bit);
  scratch.SetHeight(source.Height());
  scratch.SetWidth(source.Width());
  scratch.Canvas().CopyRect(Rect(0, 0, source.Width(), source.Height()), Canvas(), source);
  scratch.SetPixelFormat(TPixelFormat::pf8bit);
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(scratch, table, pixels);
  auto picture = std::make_unique<TGifFile>();
  picture->AddSubImage(table, *pixels);
  return picture;
}

}  // namespace authoring
