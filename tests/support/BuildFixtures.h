#pragma once
// What the Build Card tests share: rows put into the event list as the dialogs put them,
// text pictures, the progress window with a record of what a build showed in it, and a
// card taken apart again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/BuildCard.h"
#include "authoring/EventList.h"
#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"
#include "support/CardFixtures.h"

// Appends an event before the empty last row, as a dialog's OK does in insert mode.
void AppendRow(authoring::TEventList& list, const authoring::TEventCells& cells);

// Appends a "Text" row with its placement at (x, y) and its text picture.
void AppendText(authoring::TEventList& list, const std::string& transition, const std::string& timing, int x, int y,
                std::unique_ptr<TGifFile> picture);

// A one-image GIF in memory as the placement window keeps a text: pixel (x, y) has colour
// colors[index(x, y)]; colors holds 2, 16 or 256 entries.
std::unique_ptr<TGifFile> TextPicture(int width, int height, const std::vector<TColor>& colors,
                                      const std::function<int(int x, int y)>& index);

// The progress window as a build drives it, with every call recorded; OnLabel runs
// inside the build after each label.
class TRecordedProgress : public authoring::TBuildProgress {
public:
  TRecordedProgress();
  std::vector<int> Values;
  std::vector<int> BarPositions;  // the bar's position right after each value
  std::vector<std::string> Labels;
  std::vector<std::string> Captions;  // the label's caption right after each label
  std::function<void()> OnLabel;

  void Show() override;
  void Progress(int value) override;
  void Label(const std::string& text) override;
  void Hide() override;

private:
  authoring::TProgressWindow window_;
};

// The files a card carries, read back through its index after templateLength bytes;
// empty when the index is not there.
std::vector<TCardFile> CardFiles(const std::string& card, std::size_t templateLength);

// A GIF's pixels as colours, row by row: giflib's palette indices through the global
// colour table.
struct TGifColours {
  int Width = 0;
  int Height = 0;
  int TableEntries = 0;
  std::vector<TColor> Pixels;
  TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
TGifColours GifColours(const std::string& gif);
