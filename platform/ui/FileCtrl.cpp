/*
 * Builds the four linked lists of a file chooser on Qt widgets, with the folder reading, sorting,
 * mask and mount-point helpers they share. A chosen drive goes to SetDirectory() of the folder
 * list, which re-reads the folders, updates the drive list and hands the folder to the file list;
 * a chosen filter reaches the file list through SetMask(). Names are kept in the order of the
 * widget's rows, so a row number is also an index into them. The links are plain pointers, and the
 * calls that set them carry the current folder or mask across.
 */
#include "platform/ui/FileCtrl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

#include "platform/ui/Forms.h"

namespace fs = std::filesystem;

namespace {

enum class TEntryKind { Folder, RegularFile };

// Lets a unique_ptr close the folder on every way out of ReadFolder(); it is not called for a null
// pointer, so a failed opendir() needs no extra care.
struct TDirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names of one kind in a folder, hidden ones left out. A folder that cannot be read
// has none. The kind is what the name leads to, links followed; nothing is opened, so a
// FIFO or a device cannot block the listing.
std::vector<std::string> ReadFolder(const std::string& folder, TEntryKind kind) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, TDirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    // The leading dot also drops "." and "..", which would otherwise be listed as subfolders.
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // The name is looked up in the folder already open, and flags of 0 follow links. A link that
    // leads nowhere fails here and is left out.
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0) continue;
    const bool wanted = kind == TEntryKind::Folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
    if (wanted) names.push_back(name);
  }
  return names;
}

// tolower() is undefined for negative values, which bytes above 127 have where char is signed;
// hence the cast.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Without regard to case; names equal but for case keep the bytes' order.
bool LessNoCase(const std::string& a, const std::string& b) {
  const auto lower = [](char x, char y) { return Lower(x) < Lower(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower)) return true;
  // Both directions are tried, so only names equal but for case reach the byte comparison:
  // "README" then comes before "readme". Without it the two would count as equal and their order
  // after a sort would be open.
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lower)) return false;
  return a < b;
}

void SortNoCase(std::vector<std::string>& names) { std::sort(names.begin(), names.end(), LessNoCase); }

// An absolute folder without "." or "..", and without a trailing "/" but for the root.
std::string NormalFolder(const std::string& folder) {
  fs::path path(folder.empty() ? std::string("/") : folder);
  if (path.is_relative()) path = fs::current_path() / path;
  // Works on the text alone: the folder need not exist and links are not resolved. "/a/./b/../c/"
  // becomes "/a/c/", and the loop below then takes off the last slash.
  std::string normal = path.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// The root already ends in a slash, so joining it like other folders would give "//name".
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Gives one part more than there are separators, empty ones included: "a||b" gives "a", "" and
// "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

// For display only. Choices are mapped back by row number and never by the text shown, which may
// differ from the name's bytes.
QString Shown(const std::string& name) { return ToQString(name); }

}  // namespace

// A type that is not in the set counts as a real volume, so tmpfs, for one, stays in the drive
// list.
bool IsPseudoFileSystem(const std::string& type) {
  static const std::set<std::string> pseudo{"autofs",  "binfmt_misc", "bpf",        "cgroup",   "cgroup2",
                                            "configfs", "debugfs",    "devpts",     "devtmpfs", "fusectl",
                                            "hugetlbfs", "mqueue",    "nsfs",       "proc",     "pstore",
                                            "rpc_pipefs", "securityfs", "sysfs",    "tracefs"};
  return pseudo.count(type) != 0;
}

std::vector<std::string> Drives() {
  std::vector<std::string> drives{"/"};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    if (IsPseudoFileSystem(volume.fileSystemType().toStdString())) continue;
    const std::string root = NormalFolder(QFile::encodeName(volume.rootPath()).toStdString());
    // Qt reports the root volume too, and a folder can be mounted over more than once; each path
    // is kept once.
    if (std::find(drives.begin(), drives.end(), root) == drives.end()) drives.push_back(root);
  }
  return drives;
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives) {
  std::string best = "/";
  for (const std::string& drive : drives) {
    // The character after the prefix must be a slash: "/media/usb2" starts with "/media/usb", but
    // its character 10 is "2", so that drive does not hold it and "/" is the answer.
    const bool holds = folder == drive || drive == "/" ||
                       (folder.size() > drive.size() && folder.compare(0, drive.size(), drive) == 0 &&
                        folder[drive.size()] == '/');
    if (holds && drive.size() > best.size()) best = drive;
  }
  return best;
}

// One matching pattern is enough: "A.JPG" passes "*.bmp;*.jpg" by the second. Empty patterns are
// skipped, so an empty mask matches nothing.
bool MatchesMask(const std::string& name, const std::string& mask) {
  for (const std::string& pattern : Split(mask, ';'))
    if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

// ---- drive list

TDriveComboBox::TDriveComboBox(TWinParent parent) : TWinControl(parent, new QComboBox()), drives_(Drives()) {
  auto* box = static_cast<QComboBox*>(Widget());
  box->setEditable(false);
  for (const std::string& drive : drives_) box->addItem(Shown(drive));
  // activated comes from the user's choice and not from setCurrentIndex(), so ShowFolder() can
  // move the combo without starting another change of folder.
  QObject::connect(box, &QComboBox::activated, [this](int index) {
    if (index >= 0 && index < static_cast<int>(drives_.size()))
      RunHandler([&] { SetDrive(drives_[static_cast<std::size_t>(index)]); });
  });
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
  dirList_ = list;
  if (!list) return;
  list->driveCombo_ = this;
  ShowFolder(list->Directory());
}

// Empty until a folder list is linked or a drive is chosen.
std::string TDriveComboBox::Drive() const { return drive_; }

void TDriveComboBox::SetDrive(const std::string& drive) {
  // When linked, the combo is not touched here: the folder list calls ShowFolder() back once it
  // has moved.
  if (dirList_)
    dirList_->SetDirectory(drive);
  else
    ShowFolder(drive);
}

void TDriveComboBox::ShowFolder(const std::string& folder) {
  drive_ = DriveOf(folder, drives_);
  const auto found = std::find(drives_.begin(), drives_.end(), drive_);
  static_cast<QComboBox*>(Widget())->setCurrentIndex(found == drives_.end() ? -1
                                                                              : static_cast<int>(found - drives_.begin()));
}

// ---- folder list

TDirectoryListBox::TDirectoryListBox(TWinParent parent) : TWinControl(parent, new QListWidget()) {
  auto* list = static_cast<QListWidget*>(Widget());
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(list, &QListWidget::itemDoubleClicked, [this, list](QListWidgetItem* item) {
    // The row is taken first, because OpenItem() refills the list and that deletes the item.
    const int index = list->row(item);
    RunHandler([&] { OpenItem(index); });
  });
  // Nothing is linked yet, so this fills only the folder list; the file list and the drive combo
  // get the folder when they are linked.
  SetDirectory(QFile::encodeName(QDir::homePath()).toStdString());
}

void TDirectoryListBox::SetFileList(TFileListBox* list) {
  fileList_ = list;
  if (!list) return;
  // The link back lets SetFileName() of the file list move this list as well.
  list->dirList_ = this;
  list->SetDirectory(directory_);
}

void TDirectoryListBox::SetDirectory(const std::string& folder) {
  // The argument may be an element of ancestors_, as from OpenItem(), and Read() overwrites those;
  // it must not be used after this line.
  directory_ = NormalFolder(folder);
  Read();
  Show();
  if (driveCombo_) driveCombo_->ShowFolder(directory_);
  if (fileList_) fileList_->SetDirectory(directory_);
}

void TDirectoryListBox::Read() {
  // The linked combo's own drives are used so that both lists agree on the root, even if volumes
  // were mounted since the combo was made.
  const std::string drive = DriveOf(directory_, driveCombo_ ? driveCombo_->Items() : Drives());
  ancestors_.assign(1, drive);
  // Starts just past the drive's path. For drive "/media/usb" and folder "/media/usb/a/b" it is
  // 11, and the loop adds "/media/usb/a" and "/media/usb/a/b". In the drive's root itself nothing
  // is added.
  std::size_t at = drive == "/" ? 1 : drive.size() + 1;
  while (at <= directory_.size()) {
    std::size_t end = directory_.find('/', at);
    if (end == std::string::npos) end = directory_.size();
    if (end > at) ancestors_.push_back(directory_.substr(0, end));
    at = end + 1;
  }
  subfolders_ = ReadFolder(directory_, TEntryKind::Folder);
  SortNoCase(subfolders_);
}

std::vector<std::string> TDirectoryListBox::Items() const {
  // The root is shown by its whole path, as the last part of "/" would be empty.
  std::vector<std::string> items{ancestors_.front()};
  for (std::size_t i = 1; i < ancestors_.size(); ++i)
    items.push_back(fs::path(ancestors_[i]).filename().string());
  items.insert(items.end(), subfolders_.begin(), subfolders_.end());
  return items;
}

void TDirectoryListBox::Show() {
  auto* list = static_cast<QListWidget*>(Widget());
  const QStyle* style = list->style();
  list->clear();
  const std::vector<std::string> items = Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The path's folders step in one by one, the subfolders one step further.
    const int depth = static_cast<int>(std::min(i, ancestors_.size()));
    const bool open = i < ancestors_.size();
    auto* item = new QListWidgetItem(style->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
                                     QString(depth * 2, QChar(' ')) + Shown(items[i]));
    list->addItem(item);
  }
  list->setCurrentRow(ItemIndex());
}

void TDirectoryListBox::OpenItem(int index) {
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  // Follows the order of Items(): with three ancestors, rows 0 to 2 go back up the path and row 3
  // is subfolders_[0]. Rows past the end do nothing.
  if (i < ancestors_.size()) {
    SetDirectory(ancestors_[i]);
  } else if (i - ancestors_.size() < subfolders_.size()) {
    SetDirectory(InFolder(directory_, subfolders_[i - ancestors_.size()]));
  }
}

// ---- file list

// Tells the file list which selections the user made, by mouse or keyboard.
class FileListWidget : public QListWidget {
public:
  explicit FileListWidget(TFileListBox& list) : list_(list) { setSelectionMode(QAbstractItemView::SingleSelection); }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    // The base class goes first, so that currentRow() is already the clicked row. A click on an
    // item selected before is reported too; Change() then keeps OnChange quiet.
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
      RunHandler([this] { list_.UserSelected(currentRow()); });
  }

  void keyPressEvent(QKeyEvent* e) override {
    // Keys that leave the row where it was, such as Up on the first item, report nothing.
    const int before = currentRow();
    QListWidget::keyPressEvent(e);
    if (currentRow() != before && currentRow() >= 0) RunHandler([this] { list_.UserSelected(currentRow()); });
  }

private:
  TFileListBox& list_;
};

// The widget is made before this object's own fields exist, so its constructor may only store the
// reference.
TFileListBox::TFileListBox(TWinParent parent) : TWinControl(parent, new FileListWidget(*this)) {}

void TFileListBox::SetDirectory(const std::string& folder) {
  directory_ = NormalFolder(folder);
  Read();
}

void TFileListBox::SetMask(const std::string& mask) {
  mask_ = mask;
  Read();
}

void TFileListBox::Read() {
  names_.clear();
  // No folder is set until SetDirectory() runs; a mask set earlier is kept and lists nothing yet.
  if (!directory_.empty())
    for (std::string& name : ReadFolder(directory_, TEntryKind::RegularFile))
      if (MatchesMask(name, mask_)) names_.push_back(std::move(name));
  SortNoCase(names_);
  auto* list = static_cast<QListWidget*>(Widget());
  list->clear();
  for (const std::string& name : names_) list->addItem(Shown(name));
  // Until this call itemIndex_ still belongs to the old names, so nothing before it may ask for
  // FileName().
  Select(-1);
}

std::string TFileListBox::FileName() const {
  if (itemIndex_ < 0) return {};
  return InFolder(directory_, names_[static_cast<std::size_t>(itemIndex_)]);
}

void TFileListBox::SetFileName(const std::string& path) {
  // Checked before anything moves, so a bad path leaves folder, list and selection as they were. A
  // folder or a FIFO is refused like a missing file.
  if (!IsRegularFile(path)) throw EInvalidFileName("Invalid file name - " + path);
  // A bare or relative name is where a file open would find it.
  const fs::path file = fs::absolute(path);
  const std::string folder = NormalFolder(file.parent_path().string());
  // Either way the list is re-read, which drops the selection. If a file was selected, OnChange
  // runs with an empty FileName() first and again once the new file is selected.
  if (dirList_)
    dirList_->SetDirectory(folder);
  else
    SetDirectory(folder);
  const std::string name = file.filename().string();
  const auto found = std::find(names_.begin(), names_.end(), name);
  // A hidden file, or one outside the mask, is listed all the same: the file pointed at
  // is the one selected.
  Select(found == names_.end() ? Insert(name) : static_cast<int>(found - names_.begin()));
}

int TFileListBox::Insert(const std::string& name) {
  // Relies on names_ being sorted by the same LessNoCase. The added name stays until the next
  // Read().
  const auto at = std::upper_bound(names_.begin(), names_.end(), name, LessNoCase);
  // Worked out before the insertion, which makes the iterator invalid; the widget needs the same
  // position to keep rows and names in step.
  const int index = static_cast<int>(at - names_.begin());
  names_.insert(at, name);
  static_cast<QListWidget*>(Widget())->insertItem(index, Shown(name));
  return index;
}

void TFileListBox::Select(int index) {
  itemIndex_ = index;
  auto* list = static_cast<QListWidget*>(Widget());
  list->setCurrentRow(index);
  if (index < 0) list->clearSelection();
  Change();
}

void TFileListBox::UserSelected(int index) {
  // Set before the handlers run, so that OnClick already sees the new FileName().
  itemIndex_ = index;
  if (OnClick) OnClick(this);
  Change();
}

void TFileListBox::Change() {
  const std::string selected = FileName();
  if (selected == lastNotified_) return;
  // Stored before the handler runs, so a handler that selects the same file again does not call
  // itself without end.
  lastNotified_ = selected;
  if (OnChange) OnChange(this);
}

// ---- filter list

TFilterComboBox::TFilterComboBox(TWinParent parent) : TWinControl(parent, new QComboBox()) {
  auto* box = static_cast<QComboBox*>(Widget());
  box->setEditable(false);
  QObject::connect(box, &QComboBox::activated, [this](int index) { RunHandler([&] { SetItemIndex(index); }); });
}

void TFilterComboBox::SetFilter(const std::string& filter) {
  const std::vector<std::string> parts = Split(filter, '|');
  entries_.clear();
  // Takes the parts in pairs: "Text|*.txt|All|*" gives two entries. A last description without a
  // mask is dropped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) entries_.push_back({parts[i], parts[i + 1]});
  auto* box = static_cast<QComboBox*>(Widget());
  box->clear();
  for (const TEntry& entry : entries_) box->addItem(Shown(entry.Description));
  SetItemIndex(entries_.empty() ? -1 : 0);
}

void TFilterComboBox::SetFileList(TFileListBox* list) {
  fileList_ = list;
  if (fileList_ && itemIndex_ >= 0) fileList_->SetMask(Mask());
}

void TFilterComboBox::SetItemIndex(int index) {
  // An index out of range means no choice; the file list then keeps the mask it has.
  itemIndex_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
  static_cast<QComboBox*>(Widget())->setCurrentIndex(itemIndex_);
  if (fileList_ && itemIndex_ >= 0) fileList_->SetMask(Mask());
}

std::string TFilterComboBox::Mask() const {
  return itemIndex_ >= 0 ? entries_[static_cast<std::size_t>(itemIndex_)].Mask : std::string("*");
}
