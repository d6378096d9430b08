/*
 * Builds a folder tree on disk with ordinary and special entries, and switches the thread's file
 * access to another user for a while. The constructor fills the tree first and locks one folder
 * last, because nothing could be relied on to get inside afterwards; the destructor unlocks it
 * again. A failed step throws with the system's error text.
 */
#include "support/FolderTree.h"

#include <stdexcept>

#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/core/FileIO.h"

namespace {

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("cannot make " + what + ": " + std::strerror(errno));
}

// A socket bound to a name leaves the name behind as a socket file.
void MakeSocket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  Check(fd >= 0, path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, to leave room for the terminating zero that is copied along.
  Check(path.size() < sizeof(address.sun_path), path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // The result is kept so that the descriptor is closed before Check can throw.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  Check(bound, path);
}

}  // namespace

TFolderTree::TFolderTree() : folder_("tree") {
  // Open to every user, so that the unprivileged checks reach inside.
  Check(::chmod(Root().c_str(), 0755) == 0, Root());
  // mkdir makes no parents, so "locked" must come before "locked/inner".
  for (const char* name : {"Alpha", "beta", "Gamma", ".hidden", "locked", "locked/inner"}) MakeFolder(name);
  for (const char* name : {"A.WAV", "b.wav", "c.Wav", "d.wavx", "e.txt", ".h.wav", "locked/x.wav"}) Write(name, "x");
  Write(kNotUtf8 + ".wav", "x");
  Check(::mkfifo(Path("pipe.wav").c_str(), 0644) == 0, "pipe.wav");
  MakeSocket(Path("sock.wav"));
  Check(::symlink("/dev/null", Path("null.wav").c_str()) == 0, "null.wav");
  Check(::symlink("b.wav", Path("link.wav").c_str()) == 0, "link.wav");
  Check(::chmod(Locked().c_str(), 0) == 0, Locked());
}

// The body runs before folder_ is destroyed, so the folder's contents can be reached again by
// then.
TFolderTree::~TFolderTree() { ::chmod(Locked().c_str(), 0700); }

std::string TFolderTree::Root() const {
  std::string root = folder_.Path();
  root.pop_back();
  return root;
}

std::string TFolderTree::Write(const std::string& relative, const std::string& bytes) {
  WriteWholeFile(Path(relative), bytes);
  return Path(relative);
}

void TFolderTree::MakeFolder(const std::string& relative) {
  Check(::mkdir(Path(relative).c_str(), 0755) == 0, relative);
}

// setfsuid returns the previous id, which the destructor puts back.
TUnprivilegedAccess::TUnprivilegedAccess() : previous_(::setfsuid(65534)) {}

TUnprivilegedAccess::~TUnprivilegedAccess() { ::setfsuid(static_cast<uid_t>(previous_)); }
