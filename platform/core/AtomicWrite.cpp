#include "platform/core/AtomicWrite.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/SysUtils.h"

namespace {

// The temporary file, removed unless it was renamed into place.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const std::string& beside) {
    // A new name each try: a file of the user's that happens to bear one is never touched.
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
      path_ = beside + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) throw EInOutError::FromErrno(errno);
  }
  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  void Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EInOutError::FromErrno(errno);
      done += static_cast<std::size_t>(n);
    }
  }
  void KeepModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
  }
  // Flushed to the disk and closed, so that the rename never puts an unwritten file in place.
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw EInOutError::FromErrno(error);
  }
  void RenameTo(const std::string& path) {
    if (::rename(path_.c_str(), path.c_str()) != 0) throw EInOutError::FromErrno(errno);
    path_.clear();
  }

private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  TTemporaryFile temporary(path);
  temporary.Write(bytes);
  temporary.KeepModeOf(path);
  temporary.Close();
  temporary.RenameTo(path);
}
