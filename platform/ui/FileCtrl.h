#pragma once
// The file-selection controls: a drive list, a folder list and a file list, with a
// filter list of masks, linked as a dialog links them: the drive list moves the folder
// list, the folder list re-reads the file list, and the filter list sets its mask.
//
// Drives are the file system's root "/" and the mounted volumes that Qt reports. Names
// are kept as the file system's bytes: a name that is not valid UTF-8 is shown with its
// bytes replaced, but is read, chosen and opened unchanged.
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/ui/Controls.h"

class TDirectoryListBox;
class TFileListBox;
class TFilterComboBox;

// Raised by pointing a file list at a path that names no file.
class EInvalidFileName : public Exception {
public:
  using Exception::Exception;
};

// The mount points of the drives: "/" first, then the other real volumes in Qt's order.
std::vector<std::string> Drives();
// Kernel file systems that hold no files of the user's (proc, sysfs, cgroup...).
bool IsPseudoFileSystem(const std::string& type);
// The drive whose mount point is the longest prefix, folder by folder, of folder.
std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives);
// Whether a file name matches a mask of patterns separated by ";", without regard to case.
bool MatchesMask(const std::string& name, const std::string& mask);

class TDriveComboBox : public TWinControl {
public:
  explicit TDriveComboBox(TWinParent parent);
  // The folder list that a choice of drive moves, and that tells the combo its folder.
  void SetDirList(TDirectoryListBox* list);
  const std::vector<std::string>& Items() const { return drives_; }
  // The drive of the folder list's current folder.
  std::string Drive() const;
  // Chooses a drive as the user does: the folder list goes to its root.
  void SetDrive(const std::string& drive);

private:
  friend class TDirectoryListBox;
  void ShowFolder(const std::string& folder);
  std::vector<std::string> drives_;
  std::string drive_;
  TDirectoryListBox* dirList_ = nullptr;
};

// The folders from the drive's root down to the current folder, then the current
// folder's subfolders sorted without regard to case, hidden ones left out. A
// double-click enters a folder. It starts in the user's home folder; a folder that
// cannot be read lists no subfolders.
class TDirectoryListBox : public TWinControl {
public:
  explicit TDirectoryListBox(TWinParent parent);
  // The file list that shows the current folder's files.
  void SetFileList(TFileListBox* list);

  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& folder);
  // The names shown: the root's path, the path's folders, then the subfolders.
  std::vector<std::string> Items() const;
  // The item of the current folder.
  int ItemIndex() const { return static_cast<int>(ancestors_.size()) - 1; }
  // Enters the folder of an item, as a double-click on it does.
  void OpenItem(int index);

private:
  friend class TDriveComboBox;
  void Read();
  void Show();
  std::string directory_;
  std::vector<std::string> ancestors_;   // full paths, the root first, the current folder last
  std::vector<std::string> subfolders_;  // names
  TFileListBox* fileList_ = nullptr;
  TDriveComboBox* driveCombo_ = nullptr;
};

// The current folder's regular files whose names match the mask, sorted without regard
// to case; hidden files, FIFOs, devices and sockets are never listed, so that nothing can
// hang on opening a listed file.
class TFileListBox : public TWinControl {
public:
  explicit TFileListBox(TWinParent parent);

  const std::string& Directory() const { return directory_; }
  // Re-reads the list for the folder; then no file is selected.
  void SetDirectory(const std::string& folder);
  const std::string& Mask() const { return mask_; }
  // Re-reads the list for the mask; then no file is selected.
  void SetMask(const std::string& mask);

  const std::vector<std::string>& Items() const { return names_; }
  int ItemIndex() const { return itemIndex_; }
  // The folder and name of the selected file; empty when no file is selected.
  std::string FileName() const;
  // Shows the file's folder (through the folder list when linked) and selects the file,
  // listed even when hidden or outside the mask; a relative path is taken from the
  // current folder. Raises EInvalidFileName "Invalid file name - <path>" when path
  // names no file.
  void SetFileName(const std::string& path);

  // Runs when the selection differs from the one of the last run: the user's choice, the
  // program's, or a re-read that leaves nothing selected.
  TNotifyEvent OnChange;
  // Runs on every click on an item and every selection made with the keyboard.
  TNotifyEvent OnClick;

private:
  friend class TDirectoryListBox;
  friend class FileListWidget;
  void Read();
  // Lists a name that the reading left out, in its sorted place; its index.
  int Insert(const std::string& name);
  void Select(int index);
  void Change();
  void UserSelected(int index);
  std::string directory_;
  std::string mask_ = "*";
  std::vector<std::string> names_;
  int itemIndex_ = -1;
  std::string lastNotified_;
  TDirectoryListBox* dirList_ = nullptr;
};

// The descriptions of a filter list ("description|mask|description|mask"); choosing one
// sets the linked file list's mask. The first entry is in force at start.
class TFilterComboBox : public TWinControl {
public:
  explicit TFilterComboBox(TWinParent parent);
  void SetFilter(const std::string& filter);
  void SetFileList(TFileListBox* list);
  int ItemIndex() const { return itemIndex_; }
  // Chooses an entry as the user does.
  void SetItemIndex(int index);
  std::string Mask() const;

private:
  struct TEntry {
    std::string Description;
    std::string Mask;
  };
  std::vector<TEntry> entries_;
  int itemIndex_ = -1;
  TFileListBox* fileList_ = nullptr;
};
