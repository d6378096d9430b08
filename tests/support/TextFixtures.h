#pragma once
// Backgrounds and text pictures for the tests of the text event.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/FileUtils.h"
#include "platform/core/Graphics.h"

class TGifFile;

// A picture as its colours, row by row from the top.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Colours;
  TColor At(int x, int y) const { return Colours[static_cast<std::size_t>(y * Width + x)]; }
  bool operator==(const TPixels&) const = default;
};
// Its size, for the failure messages.
void PrintTo(const TPixels& pixels, std::ostream* out);

// The first image of a GIF, decoded.
TPixels PixelsOf(const TGifFile& gif);
// The rectangle of a canvas (white outside its bitmap).
TPixels PixelsOf(const TCanvas& canvas, const TRect& rect);

// A GIF file in folder whose pixel (x, y) has colour colours[index(x, y)]; its path.
std::string WriteBackground(const TPrivateFolder& folder, const std::string& name, int width, int height,
                            const std::vector<TColor>& colours, const std::function<int(int x, int y)>& index);

// Sixteen colours that no darkening turns into one another's, black and white excluded.
std::vector<TColor> SixteenColours();
