#pragma once
// The text placement window: the background in force above the text's row at its
// natural size, with the text hanging from the mouse pointer until a click fixes it.
// The click captures what the window shows under the text as the row's text picture.
#include <memory>
#include <string>

#include "authoring/EventList.h"
#include "gif/GifUnit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm7 : public TForm {
public:
  TForm7();
  ~TForm7() override;

  TImage Image1;  // the background, filling the client area
  TLabel Label1;  // the text, transparent, in front of the picture
  // True while the text follows the mouse pointer.
  bool Placing = false;
  // Row EditRow as it stood before the text dialog's OK wrote it, given back when the
  // capture fails.
  TEventCells RowBefore;

  void FormCreate(TObject* Sender);
  // The label hangs from the pointer. A background larger than the screen slides under
  // it, its edges meeting the screen's as the pointer reaches them.
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Label1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Label1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // The capture at the click: the shadow if the text dialog asks for one, then the text
  // picture and the placement record, both kept with row EditRow in place of what it held.
  void memorise();
  // Darkens, on the window only, every pixel two down and two right of a pixel of the
  // label's font colour, scanning the whole client area from the top.
  void DessineOmbre();

  // Loads the background (by the last letter of its name), converts it to 8 bits, gives
  // the client area its size and shows the window. Raises the loader's exception, the
  // window left as it was.
  void LoadBackground(const std::string& path);
  // What the window shows under the label as it stands (the label's box, two columns
  // wider, cut at the picture's right and bottom edges) as a one-image GIF, made through
  // the text dialog's scratch bitmap.
  std::unique_ptr<TGifFile> CaptureTextPicture();
  TRect CaptureRect() const;

private:
  void Capture();
  void PlaceControls();
  void BindHandlers();
};

extern TForm7* Form7;

}  // namespace authoring
