// A GIF file as the programs read it: loaded block by block, every image decoded, the
// first turned into a bitmap. Bad input must end in one of the library's exceptions.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"

namespace {

// The reader takes a file name, so each input is put into one memory file, reused.
class TMemoryFile {
public:
  TMemoryFile() : fd_(::memfd_create("fuzz_gif", 0)) {}
  ~TMemoryFile() { ::close(fd_); }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  std::string Hold(const std::uint8_t* data, std::size_t size) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0 || ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
      __builtin_trap();  // the harness itself failed, not the reader
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

private:
  int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TMemoryFile file;
  const std::string path = file.Hold(data, size);
  try {
    TGifFile gif;
    gif.LoadFromFile(path);
    if (gif.Images.Count() > 0) gif.AsBitmap();
  } catch (const Exception&) {
    // A refusal with the library's own message: the expected end of bad input.
  }
  return 0;
}
