#pragma once
// Message boxes. Every box goes through one handler, so that tests can read what a
// program shows instead of leaving a box open.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

// mtCustom: the simple message dialog, without an icon.
enum class TMsgDlgType { mtInformation, mtConfirmation, mtError, mtCustom };

struct TMessageBox {
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;  // "OK", "&Yes", "&No"
};

// Returns the index of the chosen button, -1 when the box was closed without an answer
// (its close box, or the program ending).
using TMessageBoxHandler = std::function<int(const TMessageBox& box)>;

// The simple message dialog: the application title as caption, one "OK" button.
void ShowMessage(const std::string& text);
int ShowMessageBox(const TMessageBox& box);

// Installs a handler in place of the real boxes (an empty one puts the real boxes back).
void SetMessageBoxHandler(TMessageBoxHandler handler);

// What a file dialog asks and, when the user chooses, the name chosen.
enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
  TFileDialogKind Kind = TFileDialogKind::Open;
  std::string Filter;      // "description|mask|description|mask"
  std::string DefaultExt;  // without the dot
  std::string FileName;    // the name it starts with; the name typed or chosen
};

// Answers a file dialog in place of the user: true with the chosen name in FileName, or
// false for Cancel. An empty handler puts the real dialogs back.
using TFileDialogHandler = std::function<bool(TFileDialogRequest& request)>;
void SetFileDialogHandler(TFileDialogHandler handler);

// Qt's own file dialog (not the desktop's). It starts with the name last chosen in it;
// a name typed without an extension gets DefaultExt. A save dialog asks no question
// when the file exists. File names are the file system's bytes.
class TOpenDialog {
public:
  TOpenDialog() = default;
  virtual ~TOpenDialog() = default;
  std::string FileName;
  std::string Filter;
  std::string DefaultExt;
  // False when the user cancelled; FileName keeps its value then.
  bool Execute();

protected:
  explicit TOpenDialog(TFileDialogKind kind) : kind_(kind) {}

private:
  TFileDialogKind kind_ = TFileDialogKind::Open;
};

class TSaveDialog : public TOpenDialog {
public:
  TSaveDialog() : TOpenDialog(TFileDialogKind::Save) {}
};

// The name with ".ext" appended when its last part has no extension.
std::string WithDefaultExt(const std::string& name, const std::string& ext);

// Answers a font dialog in place of the user: font is the one the dialog starts from, and
// the handler may change it; true for OK, false for Cancel. An empty handler puts the
// real dialog back.
using TFontDialogHandler = std::function<bool(TFont& font)>;
void SetFontDialogHandler(TFontDialogHandler handler);

// Qt's font choice with a colour choice beside it. It starts from Font, the one last
// chosen in it; OK makes the font chosen its Font, Cancel leaves Font as it was.
class TFontDialog {
public:
  TFont Font;
  // False when the user cancelled.
  bool Execute();
};
