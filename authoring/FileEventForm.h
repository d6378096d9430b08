#pragma once
// What the background, sound effect and music dialogs share: a drive list, a folder
// list and a file list with its filter list, linked as one file chooser, and the name
// box under them, all in a group box that covers the window. The controls keep their
// state (drive, folder, selection, filter) from one opening to the next.
#include <string>

#include "platform/ui/FileCtrl.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TFileEventForm : public TForm {
public:
  ~TFileEventForm() override;

  TGroupBox GroupBox1;
  TGroupBox GroupBox3;  // "Drive"
  TDriveComboBox DriveComboBox1;
  TGroupBox GroupBox2;  // "Directory "
  TDirectoryListBox DirectoryListBox1;
  TFileListBox FileListBox1;
  TFilterComboBox FilterComboBox1;
  TEdit Edit1;  // the chosen file's name, without its folder

protected:
  struct TFileKind {
    const char* Title;   // the group box's caption
    const char* Mask;    // the file list's mask at start
    const char* Filter;  // "description|mask|..."
  };
  explicit TFileEventForm(const TFileKind& kind);
};

}  // namespace authoring
