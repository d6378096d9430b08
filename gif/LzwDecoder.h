#pragma once
// GIF LZW decoding: from the data sub-blocks of one image to its palette indices.
// Knows nothing of files; the caller hands over the code size, the data and the matrix.
#include <cstdint>

#include "gif/DynArrB.h"
#include "gif/GifDecl.h"

enum class TRowOrder { Sequential, Interlaced };

// Fills pixels (Columns x Rows) row by row in the given order, letting the application
// process its messages once per completed row. Raises EGifException "Bad code Size" or
// "Bad code"; data that simply runs out ends decoding quietly, leaving the rows not yet
// stored as they were. A full table decodes on unchanged until the next Clear code.
void DecodeLzw(std::uint8_t codeSize, TByteBuffer& data, TByteArray2D& pixels, TRowOrder order);
