/*
 * Stands in for the user of the authoring program: each dialog is recorded and then takes the next
 * answer from its queue, or a default of button 0 or Cancel if the queue is empty.
 */
#include "support/AuthoringSession.h"

#include "authoring/Program.h"

TAuthoringSession::TAuthoringSession() {
  SetMessageBoxHandler([this](const TMessageBox& box) {
    Boxes.push_back(box);
    if (Answers.empty()) return 0;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  });
  SetFileDialogHandler([this](TFileDialogRequest& request) {
    FileRequests.push_back(request);
    if (FileAnswers.empty()) return false;
    request.FileName = FileAnswers.front();
    FileAnswers.pop_front();
    return !request.FileName.empty();
  });
  SetFontDialogHandler([this](TFont& font) {
    FontRequests.push_back(font);
    if (FontAnswers.empty()) return false;
    const std::optional<TFont> answer = FontAnswers.front();
    FontAnswers.pop_front();
    if (answer) font = *answer;
    return answer.has_value();
  });
  // The handlers are already in place, so a box shown while the forms are created is caught as
  // well.
  authoring::SetUpApplication(App);
  authoring::CreateForms(App);
}

TAuthoringSession::~TAuthoringSession() {
  // The handlers capture this and must not outlast the session.
  SetMessageBoxHandler(nullptr);
  SetFileDialogHandler(nullptr);
  SetFontDialogHandler(nullptr);
}

std::vector<std::string> TAuthoringSession::BoxTexts() const {
  std::vector<std::string> texts;
  for (const TMessageBox& box : Boxes) texts.push_back(box.Text);
  return texts;
}
