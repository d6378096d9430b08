#pragma once
// Build Card: the event list becomes a card executable. Each row's file, the card index
// and the card script are made in the program's work folder; the card is joined from the
// player template, the index and those files, and stands at the chosen path only once it
// is whole.
#include <string>

namespace authoring {

class TForm1;
class TForm9;

// What a build shows while it runs.
class TBuildProgress {
public:
  virtual ~TBuildProgress() = default;
  virtual void Show() = 0;
  virtual void Progress(int value) = 0;
  // Every text starts with a CR, so its first line stays empty; shown at once.
  virtual void Label(const std::string& text) = 0;
  virtual void Hide() = 0;
};

// The progress window as a build shows it.
class TProgressWindow : public TBuildProgress {
public:
  explicit TProgressWindow(TForm9& window) : window_(window) {}
  void Show() override;
  void Progress(int value) override;
  void Label(const std::string& text) override;
  void Hide() override;

private:
  TForm9& window_;
};

// Asks for the card's path in the main window's SaveDialog1, then builds the card of its
// event list there. A refused input or a missing file ends the build with an information
// message; a music or sound file too long for a card's index (2^31 bytes or more) is
// refused so before anything is written. An input/output error escapes as its exception,
// and a pending termination ends the build with EAbort. However it ends, the progress
// window is hidden, every file is closed, and a failed build leaves no card and the file
// at the path untouched. While a build runs the main window takes no input, and a second
// call does nothing.
void BuildCard(TForm1& form, TBuildProgress& progress);

}  // namespace authoring
