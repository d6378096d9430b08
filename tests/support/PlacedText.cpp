/*
 * Drives the authoring forms through one text placement: it selects the row, sets up the shadow
 * box and label, loads the background and then sends the mouse events.
 */
#include "support/PlacedText.h"

#include "authoring/Previews.h"
#include "authoring/Text.h"
#include "authoring/menu.h"

using namespace authoring;

TFont MakeFont(const std::string& name, int size, TColor colour, TFontStyles style) {
  TFont font;
  font.Name = name;
  font.Size = size;
  font.Color = colour;
  font.Style = style;
  return font;
}

void PlaceText(const TPlacedText& text, const std::string& background) {
  Form1->EventList.EditRow = text.Row;
  Form1->EventList.EditMode = true;
  Form3->CheckBox1.SetChecked(text.Shadow);
  TLabel& label = Form7->Label1;
  label.SetFont(text.Font);
  label.SetAlignment(text.Alignment);
  label.SetCaption("");
  label.SetCaption(text.Message);
  label.SetVisible(true);
  Form1->SetEnabled(false);
  Form7->LoadBackground(background);
  Form7->Placing = true;
  // The move precedes the press at the same point, so the handlers see the order a real pointer
  // would produce.
  Form7->Image1MouseMove(nullptr, {}, text.X, text.Y);
  Form7->Image1MouseDown(nullptr, TMouseButton::mbLeft, {}, text.X, text.Y);
}
