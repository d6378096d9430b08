#pragma once
// The authoring program as a test drives it: every window created as the program creates
// them, message boxes and file dialogs answered by the test and recorded.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

class TAuthoringSession {
public:
  TAuthoringSession();
  ~TAuthoringSession();
  TAuthoringSession(const TAuthoringSession&) = delete;
  TAuthoringSession& operator=(const TAuthoringSession&) = delete;

  // The boxes shown so far, in order.
  std::vector<TMessageBox> Boxes;
  // The answers (button indices) the next boxes get; a box without one gets 0.
  std::deque<int> Answers;
  std::vector<std::string> BoxTexts() const;

  // The names the next file dialogs are answered with; an empty one cancels. A dialog
  // without one is cancelled.
  std::deque<std::string> FileAnswers;
  std::vector<TFileDialogRequest> FileRequests;

  // The fonts the next font dialogs are closed with (OK); an empty answer is Cancel, and
  // so is a dialog without one. FontRequests: the font each dialog started from.
  std::deque<std::optional<TFont>> FontAnswers;
  std::vector<TFont> FontRequests;

  TApplication App;
};
