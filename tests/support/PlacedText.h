#pragma once
// A text placed as the user places it: the placement window shows the background, the
// label follows the pointer to its place, and the click captures it into its row.
#include <string>

#include "platform/core/Graphics.h"
#include "platform/ui/StdCtrls.h"

struct TPlacedText {
  int Row = 0;
  std::string Message;  // the label's caption: each line followed by CR
  TFont Font;
  TAlignment Alignment = TAlignment::taLeftJustify;
  bool Shadow = false;
  int X = 0;
  int Y = 0;
};

TFont MakeFont(const std::string& name, int size, TColor colour, TFontStyles style);

// Row text.Row of the main window's list, which holds the text's cells already, gets the
// placement and the text picture of text over background.
void PlaceText(const TPlacedText& text, const std::string& background);
