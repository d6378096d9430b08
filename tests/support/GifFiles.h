#pragma once
// GIF files for tests, written by giflib (the reference), and a small Windows bitmap.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

// A one-image GIF of width x height whose pixel (x, y) has colour colors[index(x, y)];
// colors holds a power of two entries, 2 to 256.
std::string GifBytes(int width, int height, const std::vector<TColor>& colors,
                     const std::function<int(int x, int y)>& index);

// An uncompressed 24-bit Windows bitmap whose pixel (x, y) is color(x, y).
std::string BmpBytes(int width, int height, const std::function<TColor(int x, int y)>& color);
