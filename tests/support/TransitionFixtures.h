#pragma once
// Small pictures for the transition tests: every pixel of a pattern has its own colour,
// so a pixel shows where it came from.
#include <memory>
#include <string>

#include "platform/core/Graphics.h"
#include "player/TileOrder.h"

// The tile order of every card, made once.
const TTileOrder& StandardTileOrder();

// Pixel (x, y) is RGB(x, y, blue); blue tells two patterns apart.
std::unique_ptr<TBitmap> PatternBitmap(int width, int height, std::uint8_t blue = 200,
                                       TPixelFormat format = TPixelFormat::pf24bit);
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color,
                                      TPixelFormat format = TPixelFormat::pf24bit);

// Empty when a and b agree on every pixel of (0, 0, width, height) (white outside a
// bitmap), else the first pixel that differs.
std::string FirstDifference(const TBitmap& a, const TBitmap& b, int width, int height);
