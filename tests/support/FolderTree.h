#pragma once
// A folder tree made by a test for the file controls: names in mixed case, hidden
// entries, a FIFO, a socket, a link to a device, a name that is not valid UTF-8, and a
// folder that cannot be read.
#include <string>

#include "platform/core/FileUtils.h"

class TFolderTree {
public:
  TFolderTree();
  ~TFolderTree();
  TFolderTree(const TFolderTree&) = delete;
  TFolderTree& operator=(const TFolderTree&) = delete;

  // The tree's top folder, without a trailing "/".
  std::string Root() const;
  std::string Path(const std::string& relative) const { return Root() + "/" + relative; }
  // Writes a file (its folders must exist) and returns its path.
  std::string Write(const std::string& relative, const std::string& bytes);
  void MakeFolder(const std::string& relative);
  // "locked": a folder with a subfolder and a file, which cannot be read.
  std::string Locked() const { return Path("locked"); }

private:
  TPrivateFolder folder_;
};

// A name whose bytes are not valid UTF-8 ("caf" and a Latin-1 e acute).
inline const std::string kNotUtf8 = "caf\xE9";

// While it lives, the calling thread's file access is checked as an unprivileged user's,
// so that a folder of mode 000 cannot be read even when the tests run as root.
class TUnprivilegedAccess {
public:
  TUnprivilegedAccess();
  ~TUnprivilegedAccess();
  TUnprivilegedAccess(const TUnprivilegedAccess&) = delete;
  TUnprivilegedAccess& operator=(const TUnprivilegedAccess&) = delete;

private:
  int previous_;
};
