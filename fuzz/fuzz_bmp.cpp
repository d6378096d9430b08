// A Windows BMP image as a bitmap loads it from a stream. Bad input must end in
// EInvalidGraphic and nothing else.
#include <cstddef>
#include <cstdint>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream;
  stream.Write(data, size);
  stream.SetPosition(0);
  TBitmap bitmap;
  try {
    bitmap.LoadFromStream(stream);
  } catch (const EInvalidGraphic&) {
    // Refused: the expected end of bad input.
  }
  return 0;
}
