/*
 * Answers questions about paths, copies and deletes files, and keeps temporary folders, on top of
 * POSIX calls and std::filesystem. The queries report failure through their result, while copying,
 * link following and folder creation raise EInOutError. Folder strings carry their trailing "/"
 * throughout, so a name is appended to them directly.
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

// The source is read whole before the writer empties the target, so an unreadable source leaves
// the target as it was. Close is called explicitly because the writer's destructor drops a failed
// flush.
void CopyFile(const std::string& from, const std::string& to) {
  const std::string bytes = ReadWholeFile(from);
  TByteFileWriter writer(to);
  InLargePieces(bytes.size(), [&](std::size_t at, std::size_t count) { writer.Write(bytes.data() + at, count); });
  writer.Close();
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string FollowLinks(const std::string& path) {
  constexpr int maxLinks = 40;  // as the system follows them
  std::string name = path;
  for (int followed = 0;; ++followed) {
    struct stat st {};
    // lstat looks at the link itself, where stat would already have followed it. A name that does
    // not exist ends the walk too.
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    if (followed == maxLinks) throw EInOutError::FromErrno(ELOOP);
    std::error_code ec;
    const std::string target = fs::read_symlink(name, ec).string();
    if (ec) throw EInOutError::FromErrno(ec.value());
    // A relative target is taken from the link's own folder.
    name = !target.empty() && target.front() == '/' ? target : ExtractFilePath(name) + target;
  }
}

// Without a "/" rfind gives npos, and npos + 1 wraps to 0: "a.gif" has an empty folder part,
// "/tmp/a.gif" has "/tmp/".
std::string ExtractFilePath(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

std::string ExtractFileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string ExeName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string FindFileNoCase(const std::string& folder, const std::string& name) {
  // The exact spelling wins over a name that differs only in case.
  if (FileExists(folder + name)) return folder + name;
  std::error_code ec;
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
  // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw EInOutError::FromErrno(errno);  // mkdtemp makes it 0700
  path_ = std::string(buffer.data()) + "/";
}

TPrivateFolder::~TPrivateFolder() { Remove(); }

void TPrivateFolder::Remove() {
  // An empty path marks a folder already removed, so the destructor does nothing after an explicit
  // Remove.
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  path_.clear();
}
