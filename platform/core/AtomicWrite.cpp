#include "platform/core/AtomicWrite.h"

#include <sys/stat.h>

#include "platform/core/FileIO.h"

namespace {

// A file replaced keeps its permissions; a new one gets what creating it would give.
unsigned ModeFor(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  const unsigned mode = ModeFor(path);
  TReplacingFileWriter file(path);
  file.Write(bytes.data(), bytes.size());
  file.Commit(mode);
}
