#include "authoring/FileEventForm.h"

namespace authoring {

TFileEventForm::TFileEventForm(const TFileKind& kind)
    : GroupBox1(*this),
      GroupBox3(TWinParent(GroupBox1)),  // inside, not a copy
      DriveComboBox1(GroupBox3),
      GroupBox2(TWinParent(GroupBox1)),
      DirectoryListBox1(GroupBox2),
      FileListBox1(GroupBox1),
      FilterComboBox1(GroupBox1),
      Edit1(GroupBox1) {
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetClientWidth(497);
  SetClientHeight(289);
  GroupBox1.SetCaption(kind.Title);
  GroupBox1.SetBounds(0, 0, 497, 289);
  GroupBox3.SetCaption("Drive");
  GroupBox3.SetBounds(8, 16, 129, 49);
  DriveComboBox1.SetBounds(8, 18, 113, 22);
  GroupBox2.SetCaption("Directory ");
  GroupBox2.SetBounds(8, 72, 129, 209);
  DirectoryListBox1.SetBounds(2, 16, 125, 191);
  FileListBox1.SetBounds(148, 21, 165, 201);
  FileListBox1.SetMask(kind.Mask);
  FilterComboBox1.SetBounds(148, 232, 165, 22);
  FilterComboBox1.SetFilter(kind.Filter);
  Edit1.SetBounds(148, 259, 165, 21);
  // Linked last, the folder list last of all, so that the file list is read once, for
  // the folder it starts in.
  DriveComboBox1.SetDirList(&DirectoryListBox1);
  FilterComboBox1.SetFileList(&FileListBox1);
  DirectoryListBox1.SetFileList(&FileListBox1);
}

TFileEventForm::~TFileEventForm() = default;

}  // namespace authoring
