#pragma once
// What the player's effects should draw, worked out the plainest way: every formula in
// long double, one operation at a time in the order of its parentheses, every copy pixel
// by pixel. It shares no arithmetic with the player, so that a slip in the player's
// formulas shows as pixels that differ from these.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

namespace effect_reference {

// A picture as colours (0x00BBGGRR) row by row; reading outside it gives white, writing
// outside it does nothing.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<TColor> Pixels;

  TPicture() = default;
  TPicture(int width, int height) : Width(width), Height(height), Pixels(std::size_t(width) * height, clWhite) {}
  TColor At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return clWhite;
    return Pixels[std::size_t(y) * Width + x];
  }
  void Set(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    Pixels[std::size_t(y) * Width + x] = color;
  }
};

TPicture FromBitmap(const TBitmap& bitmap);
// Empty when the bitmap has the picture's size and pixels, else where they first differ.
std::string Difference(const TPicture& expected, const TBitmap& actual);

// x rounded to the nearest integer, an exact half to the even one.
long long Nearest(long double x);
// x kept in a 6-byte real: 40 significant bits, rounded to the nearest, halves away from 0.
long double Real48(long double x);

struct TTilePlace {
  int Col = 0;
  int Row = 0;
};
// The tiles of the 10 x 10 grid row by row, then 1000 exchanges of two drawn entries.
std::array<TTilePlace, 100> TileOrder();

// Step c of n of picture effect code (1 to 13) on a card of card.Width x card.Height,
// drawn from picture into card.
void PictureStep(int code, int n, int c, const TPicture& picture, TPicture& card);

// Step c of n of text-picture effect code (101 to 108): the sprite with its top-left
// corner at (x, y) of target.
void TextStep(int code, int n, int c, const TPicture& sprite, long long x, long long y, TPicture& target);

// The window bounds that step c of n of an opening effect (201 to 203) sets, in the order
// it sets them: 'L'eft, 'T'op, 'W'idth, 'H'eight.
struct TBound {
  char Name = 0;
  long long Value = 0;
  bool operator==(const TBound&) const = default;
};
std::array<TBound, 4> OpeningStep(int code, int n, int c, long long centreX, long long centreY, long long width,
                                  long long height);

}  // namespace effect_reference
