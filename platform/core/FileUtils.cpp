/*
 * Works out file names and handles files and folders through std::filesystem and POSIX calls.
 * Paths are joined by plain concatenation, so folder strings must carry their trailing slash.
 * Copying and creating the private folder raise errors. That folder's path doubles as its state:
 * once emptied, a later removal, including the destructor's, does nothing.
 */
#include "platform/core/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileIO.h"
#include "platform/core/SysUtils.h"

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// The read finishes before the write starts, so a source that cannot be read leaves the target
// untouched.
void CopyFile(const std::string& from, const std::string& to) { WriteWholeFile(to, ReadWholeFile(from)); }

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Without a slash, rfind gives npos and npos + 1 wraps to 0: "a.txt" has an empty folder part.
std::string ExtractFilePath(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string ExtractFileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string ExeName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  if (FileExists(folder + name)) return folder + name;
  std::error_code ec;
  // A folder that cannot be opened gives the end iterator, so the loop is skipped.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (SameText(candidate, name)) return folder + candidate;
  }
  return folder + name;
}

TPrivateFolder::TPrivateFolder(const std::string& prefix) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  if (base.back() != '/') base += '/';
  std::string pattern = base + prefix + "XXXXXX";
  // mkdtemp fills in the X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw EInOutError::FromErrno(errno);  // mkdtemp makes it 0700
  path_ = std::string(buffer.data()) + "/";
}

TPrivateFolder::~TPrivateFolder() { Remove(); }

void TPrivateFolder::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  path_.clear();
}
