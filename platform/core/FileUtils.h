#pragma once
// File names, folders and the program's own path, mapped from the Windows calls to Linux.
#include <string>

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);  // false when it could not be deleted

// Copies a file whole, replacing any file of that name; raises EInOutError when the
// source cannot be read or the copy written, EAbort when a termination is pending
// during a large copy.
void CopyFile(const std::string& from, const std::string& to);

// Whether two paths name one file on disk (the same device and inode), however they are
// spelt: through links, "." or "..". False when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// The file that path names once its symbolic links are followed: path itself when it is
// no link, and for a link to a name that does not exist, that name. Raises EInOutError
// when a link cannot be read or the links go round in a loop.
std::string FollowLinks(const std::string& path);

// The folder part of a path with its trailing "/" (empty when it has none), and the name
// part without its folder.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);

// The running executable (through /proc/self/exe).
std::string ExeName();

// The file in folder whose name equals name without regard to case; folder + name when
// there is none. folder ends in "/".
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// A new private folder (mode 0700) under $TMPDIR, else /tmp, removed with everything in
// it when the object goes.
class TPrivateFolder {
public:
  explicit TPrivateFolder(const std::string& prefix);  // raises EInOutError
  ~TPrivateFolder();
  TPrivateFolder(const TPrivateFolder&) = delete;
  TPrivateFolder& operator=(const TPrivateFolder&) = delete;

  const std::string& Path() const { return path_; }  // ends in "/"
  void Remove();  // removes the folder now; idempotent

private:
  std::string path_;
};
