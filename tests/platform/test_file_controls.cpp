// The file controls over a folder tree that the test makes: what they list, how they
// follow each other, and when the file list tells of a change.
#include <gtest/gtest.h>

#include <dirent.h>

#include <QListWidget>
#include <QTest>

#include "platform/ui/FileCtrl.h"
#include "platform/ui/Forms.h"
#include "support/FolderTree.h"

namespace {

// The four controls wired as a file dialog would have them: the drive box leads the folder list,
// and the folder list and the filter box both lead the file list. The form records each file name
// told by OnChange and counts the clicks.
struct ChooserForm : TForm {
  ChooserForm() : Drives(*this), Folders(*this), Files(*this), Filters(*this) {
    SetClientWidth(400);
    SetClientHeight(300);
    Drives.SetBounds(0, 0, 120, 22);
    Folders.SetBounds(0, 30, 120, 200);
    Files.SetBounds(130, 0, 150, 200);
    Filters.SetBounds(130, 210, 150, 22);
    Drives.SetDirList(&Folders);
    Filters.SetFileList(&Files);
    Folders.SetFileList(&Files);
    // Both handlers are set after the wiring, so anything the lists tell while being connected is
    // not recorded.
    Files.OnChange = [this](TObject*) { changes.push_back(Files.FileName()); };
    Files.OnClick = [this](TObject*) { ++clicks; };
  }
  TDriveComboBox Drives;
  TDirectoryListBox Folders;
  TFileListBox Files;
  TFilterComboBox Filters;
  std::vector<std::string> changes;
  int clicks = 0;
};

class FileControlsTest : public ::testing::Test {
protected:
  // The form is shown before each test so that its lists are laid out and simulated clicks land on
  // real items.
  FileControlsTest() : form(app.CreateForm<ChooserForm>()) { form.Show(); }

  QListWidget& FileWidget() { return *static_cast<QListWidget*>(form.Files.Widget()); }
  // The index counts from 0 in the order listed and must name an existing item, since the item is
  // used without a check. Its rectangle is in viewport coordinates, hence the viewport as target.
  void ClickFile(int index) {
    QListWidget& list = FileWidget();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
  }

  TApplication app;
  TFolderTree tree;
  ChooserForm& form;
};

using Names = std::vector<std::string>;

// Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole text is returned; a path
// that ends in a slash gives an empty name.
std::string LastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The count is capped at the size, because stepping back past the beginning would be undefined.
Names Tail(const Names& items, std::size_t count) {
  return Names(items.end() - static_cast<std::ptrdiff_t>(std::min(count, items.size())), items.end());
}

}  // namespace

TEST_F(FileControlsTest, FileListShowsTheRegularFilesThatMatchTheMaskWithoutRegardToCase) {
  form.Folders.SetDirectory(tree.Root());
  // Never listed: the FIFO, the socket, the link to a device, hidden files, folders.
  const struct {
    const char* Mask;
    Names Listed;
  } cases[] = {
      {"*.Wav", {"A.WAV", "b.wav", "c.Wav", kNotUtf8 + ".wav", "link.wav"}},
      {"*.WAV;*.TXT", {"A.WAV", "b.wav", "c.Wav", kNotUtf8 + ".wav", "e.txt", "link.wav"}},
      {"*.wavx", {"d.wavx"}},
      {"B*", {"b.wav"}},
      {"*.gif", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mask);
    form.Files.SetMask(c.Mask);
    // Whole vectors are compared, so the order is checked too: "A.WAV", "b.wav", "c.Wav" is a sort
    // that ignores case.
    EXPECT_EQ(form.Files.Items(), c.Listed);
    EXPECT_EQ(FileWidget().count(), static_cast<int>(c.Listed.size()));
  }
}

TEST_F(FileControlsTest, FolderListShowsThePathThenTheVisibleSubfoldersSortedWithoutRegardToCase) {
  // The trailing slash must not survive: the file list is expected to report the folder without
  // it.
  form.Folders.SetDirectory(tree.Root() + "/");
  const Names items = form.Folders.Items();
  // Only the end of the list is fixed. The entries above the root's own name are the folders that
  // lead to it, and those depend on where the tree was made.
  EXPECT_EQ(Tail(items, 5), (Names{LastName(tree.Root()), "Alpha", "beta", "Gamma", "locked"}));
  EXPECT_EQ(items.front(), form.Drives.Drive());
  EXPECT_EQ(items[static_cast<std::size_t>(form.Folders.ItemIndex())], LastName(tree.Root()));
  EXPECT_EQ(form.Files.Directory(), tree.Root());

  auto& list = *static_cast<QListWidget*>(form.Folders.Widget());
  // Subfolders follow the current folder in the list, so Alpha is 1 further on, beta 2 and Gamma
  // 3.
  const int gamma = form.Folders.ItemIndex() + 3;
  // As the window system reports a double-click: a click, then the second press.
  const QPoint at = list.visualItemRect(list.item(gamma)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(form.Folders.Directory(), tree.Path("Gamma"));
  EXPECT_EQ(form.Files.Directory(), tree.Path("Gamma"));
  EXPECT_EQ(form.Folders.Items().back(), "Gamma");

  form.Folders.OpenItem(0);  // the drive's root
  EXPECT_EQ(form.Folders.Directory(), form.Drives.Drive());
}

TEST_F(FileControlsTest, AFolderThatCannotBeReadListsNothingAndRaisesNothing) {
  const TUnprivilegedAccess unprivileged;
  // Makes sure that the folder really is unreadable here; a process with root's rights could open
  // it whatever its mode, and the test would then prove nothing.
  ASSERT_EQ(::opendir(tree.Locked().c_str()), nullptr);
  form.Folders.SetDirectory(tree.Root());
  // The file list has to hold something first, so that its being empty later shows that the old
  // names were cleared.
  ASSERT_FALSE(form.Files.Items().empty());
  form.Folders.OpenItem(form.Folders.ItemIndex() + 4);  // "locked"
  EXPECT_EQ(form.Folders.Directory(), tree.Locked());
  EXPECT_EQ(form.Folders.Items().back(), "locked");
  EXPECT_TRUE(form.Files.Items().empty());
  EXPECT_EQ(FileWidget().count(), 0);
}

TEST_F(FileControlsTest, ANameThatIsNotUtf8IsChosenAndFoundAgainByItsBytes) {
  const std::string path = tree.Path(kNotUtf8 + ".wav");
  form.Files.SetMask("*.wav");
  form.Files.SetFileName(path);
  EXPECT_EQ(form.Files.FileName(), path);
  // Moving to another folder drops the selection, so the file name becomes empty.
  form.Folders.SetDirectory(tree.Path("Alpha"));
  EXPECT_EQ(form.Files.FileName(), "");
  // The file lies outside the current folder now, so choosing it has to take the folder list back
  // to the root as well.
  form.Files.SetFileName(path);
  EXPECT_EQ(form.Files.FileName(), path);
  EXPECT_EQ(form.Folders.Directory(), tree.Root());
}

TEST_F(FileControlsTest, PointingAtAPathThatNamesNoFileRaisesInvalidFileName) {
  // Being on the disk is not enough: Alpha is a folder, and "pipe.wav" fits the mask "*.wav" but
  // is not among the files listed for it.
  for (const std::string& path : {std::string(), tree.Path("gone.wav"), tree.Path("Alpha"), tree.Path("pipe.wav")}) {
    SCOPED_TRACE(path);
    try {
      form.Files.SetFileName(path);
      ADD_FAILURE() << "no error";
    } catch (const EInvalidFileName& e) {
      EXPECT_EQ(e.Message(), "Invalid file name - " + path);
    }
  }
}

TEST_F(FileControlsTest, TheChangeIsToldOnlyForASelectionOtherThanTheLastOneTold) {
  // With this mask the list is A.WAV, b.wav, c.Wav, the name that is not UTF-8 and link.wav, at 0
  // to 4. The clicks below use these positions, and Down from 2 reaches 3.
  form.Files.SetMask("*.wav");
  form.Files.SetFileName(tree.Path("b.wav"));
  EXPECT_EQ(form.changes, (Names{tree.Path("b.wav")}));
  EXPECT_EQ(form.clicks, 0);  // the program's choice is no click

  ClickFile(1);  // b.wav, still selected
  EXPECT_EQ(form.clicks, 1);
  EXPECT_EQ(form.changes.size(), 1u);

  ClickFile(2);  // c.Wav
  QTest::keyClick(&FileWidget(), Qt::Key_Down);
  // A move by the keyboard counts as a click too: two by mouse and one by key.
  EXPECT_EQ(form.clicks, 3);
  EXPECT_EQ(form.changes, (Names{tree.Path("b.wav"), tree.Path("c.Wav"), tree.Path(kNotUtf8 + ".wav")}));

  // Losing the selection is itself a change, told once as an empty name; this is the fourth entry.
  form.Files.SetMask("*.WAV");  // re-read: nothing selected
  form.Folders.SetDirectory(tree.Root());  // again nothing selected: nothing new to tell
  EXPECT_EQ(form.changes.size(), 4u);
  EXPECT_EQ(form.changes.back(), "");
}

TEST_F(FileControlsTest, TheFilterSetsTheMaskOfItsFileList) {
  // The text alternates labels and masks between bars, and its first mask is applied at once,
  // without a pick.
  form.Filters.SetFilter("Sounds (*.Wav)|*.Wav|Texts (*.txt)|*.TXT");
  EXPECT_EQ(form.Files.Mask(), "*.Wav");
  form.Folders.SetDirectory(tree.Root());
  form.Filters.SetItemIndex(1);
  EXPECT_EQ(form.Files.Mask(), "*.TXT");
  EXPECT_EQ(form.Files.Items(), (Names{"e.txt"}));
}

TEST_F(FileControlsTest, TheDriveFollowsTheFolderAndAChosenDriveMovesTheFolderToItsRoot) {
  const Names drives = form.Drives.Items();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), "/");
  form.Folders.SetDirectory(tree.Path("Alpha"));
  // The expected drive is worked out from the real list, because the test folder may lie on a
  // mount of its own.
  EXPECT_EQ(form.Drives.Drive(), DriveOf(tree.Path("Alpha"), drives));
  // One call moves all three: the drive box sets the folder list, which in turn sets the file
  // list.
  form.Drives.SetDrive("/");
  EXPECT_EQ(form.Folders.Directory(), "/");
  EXPECT_EQ(form.Files.Directory(), "/");
  EXPECT_EQ(form.Folders.Items().front(), "/");
}

// A mount point counts only if it ends where a folder name ends. So "/workshop" is not on "/work"
// and falls to "/", while "/media/usb/innerx" misses the inner mount and falls to "/media/usb".
TEST(Drives, TheDriveOfAFolderIsTheLongestMountPointBeforeIt) {
  const Names drives{"/", "/media/usb", "/media/usb/inner", "/work"};
  const struct {
    const char* Folder;
    const char* Drive;
  } cases[] = {{"/", "/"},
               {"/home/ann", "/"},
               {"/work", "/work"},
               {"/work/cards", "/work"},
               {"/workshop", "/"},
               {"/media/usb/inner/x", "/media/usb/inner"},
               {"/media/usb/innerx", "/media/usb"}};
  for (const auto& c : cases) EXPECT_EQ(DriveOf(c.Folder, drives), c.Drive) << c.Folder;
}

TEST(Drives, PseudoFileSystemsAreNoDrives) {
  for (const char* type : {"proc", "sysfs", "cgroup2", "devpts"}) EXPECT_TRUE(IsPseudoFileSystem(type)) << type;
  // The type tmpfs lives in memory, yet it holds ordinary files, so it counts as a drive.
  for (const char* type : {"ext4", "vfat", "tmpfs", "overlay"}) EXPECT_FALSE(IsPseudoFileSystem(type)) << type;
}
