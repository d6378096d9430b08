/*
 * Helpers for tests that build a card: some fill the event list with rows and pictures, one
 * records the progress reports, and others take the result apart again. CardFiles splits a
 * finished card into its files by reading the index behind the template. GifColours turns a GIF
 * with one image into plain colours, decoded by giflib and looked up in the global table.
 */
#include "support/BuildFixtures.h"

#include <stdexcept>

#include "authoring/Text.h"
#include "authoring/progr.h"
#include "gif/GifUnit.h"
#include "support/GifFixtures.h"

using namespace authoring;

void AppendRow(TEventList& list, const TEventCells& cells) {
  list.EditMode = false;
  // The row is placed at the last position of the list, with editing off.
  list.EditRow = list.RowCount() - 1;
  list.PlaceRow(cells);
}

void AppendText(TEventList& list, const std::string& transition, const std::string& timing, int x, int y,
                std::unique_ptr<TGifFile> picture) {
  AppendRow(list, {Kind::Text, "Hello\r", transition, timing});
  auto placement = std::make_unique<TDataTexte>();
  placement->X = x;
  placement->Y = y;
  // Placing the cells has added a row at the end, so the new text is now the last but one.
  const int row = list.RowCount() - 2;
  list.SetObject(TColumn::Kind, row, std::move(placement));
  if (picture) list.SetObject(TColumn::Data, row, std::move(picture));
}

std::unique_ptr<TGifFile> TextPicture(int width, int height, const std::vector<TColor>& colors,
                                      const std::function<int(int x, int y)>& index) {
  TColorTable table;
  table.Count = static_cast<std::int32_t>(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) table.Entries[i] = ColorToEntry(colors[i]);
  TByteArray2D pixels(width, height);
  // The index function counts from 0, the cells of the array from 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.SetCell(x + 1, y + 1, static_cast<std::uint8_t>(index(x, y)));
  auto gif = std::make_unique<TGifFile>();
  gif->AddSubImage(table, pixels);
  return gif;
}

// Form9 is dereferenced here, so the forms must exist before a recorder is made.
TRecordedProgress::TRecordedProgress() : window_(*Form9) {}

void TRecordedProgress::Show() { window_.Show(); }

void TRecordedProgress::Progress(int value) {
  Values.push_back(value);
  window_.Progress(value);
  // Read back after the window has taken the value, so that BarPositions and Values match entry by
  // entry.
  BarPositions.push_back(Form9->ProgressBar1.Position());
}

void TRecordedProgress::Label(const std::string& text) {
  Labels.push_back(text);
  window_.Label(text);
  Captions.push_back(Form9->Label1.Caption());
  // Called last, so the callback already finds this label and its caption recorded.
  if (OnLabel) OnLabel();
}

void TRecordedProgress::Hide() { window_.Hide(); }

std::vector<TCardFile> CardFiles(const std::string& card, std::size_t templateLength) {
  std::size_t at = templateLength;
  auto line = [&] {
    const std::size_t end = card.find("\r\n", at);
    if (end == std::string::npos) throw std::runtime_error("the card index has no end");
    std::string text = card.substr(at, end - at);
    at = end + 2;
    return text;
  };
  // A file without this line right behind the template carries no index and gives an empty list.
  if (line() != "Fin du fichier executable") return {};
  std::vector<std::pair<std::string, std::size_t>> listed;
  // The index is pairs of lines, a name and then its length in bytes. The contents follow the end
  // line without separators: with lengths 4 and 10, the second file starts 4 bytes after the
  // first.
  for (std::string name = line(); name != "Fin textes"; name = line()) listed.emplace_back(name, std::stoul(line()));
  std::vector<TCardFile> files;
  for (const auto& [name, length] : listed) {
    files.push_back({name, card.substr(at, length)});
    at += length;
  }
  return files;
}

TGifColours GifColours(const std::string& gif) {
  const TGiflibDecoded decoded = GiflibDecode(gif);
  if (!decoded.Complete || decoded.Images.size() != 1) throw std::runtime_error("giflib cannot read the GIF");
  const auto flags = static_cast<std::uint8_t>(gif.at(10));
  if (!(flags & 0x80)) throw std::runtime_error("the GIF has no global colour table");
  TGifColours colours;
  // The low three bits hold the table size as a power of two less one: 0 means 2 entries, 7 means
  // 256.
  colours.TableEntries = 2 << (flags & 7);
  const TGiflibDecodedImage& image = decoded.Images.front();
  colours.Width = image.Width;
  colours.Height = image.Height;
  for (std::uint8_t index : image.Pixels) {
    // The global table starts after the 6-byte signature and the 7-byte screen descriptor, three
    // bytes an entry, so index 5 is at byte 28.
    const std::size_t entry = 13 + 3u * index;
    colours.Pixels.push_back(RGB(static_cast<std::uint8_t>(gif.at(entry)), static_cast<std::uint8_t>(gif.at(entry + 1)),
                                 static_cast<std::uint8_t>(gif.at(entry + 2))));
  }
  return colours;
}
