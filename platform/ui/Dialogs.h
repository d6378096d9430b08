#pragma once
// Message boxes. Every box goes through one handler, so that tests can read what a
// program shows instead of leaving a box open.
#include <functional>
#include <string>
#include <vector>

// mtCustom: the simple message dialog, without an icon.
enum class TMsgDlgType { mtInformation, mtConfirmation, mtError, mtCustom };

struct TMessageBox {
  TMsgDlgType Type = TMsgDlgType::mtInformation;
  std::string Caption;
  std::string Text;
  std::vector<std::string> Buttons;  // "OK", "&Yes", "&No"
};

// Returns the index of the chosen button.
using TMessageBoxHandler = std::function<int(const TMessageBox& box)>;

// The simple message dialog: the application title as caption, one "OK" button.
void ShowMessage(const std::string& text);
int ShowMessageBox(const TMessageBox& box);

// Installs a handler in place of the real boxes (an empty one puts the real boxes back).
void SetMessageBoxHandler(TMessageBoxHandler handler);
