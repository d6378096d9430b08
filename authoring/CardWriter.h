#pragma once
// The three formats that carry a card to the player: the card script's command lines,
// the card index, and the card executable (the player template, the index, then every
// listed file back to back). Build Card is their only writer; the player finds the
// payload by searching its own file, so nothing here carries a count or a checksum.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/FileIO.h"

// Where a transition list starts counting: the window-opening list from 0, the
// background and text lists from 1.
enum class TCountFrom { Zero, One };

// The position of name in items (compared without regard to case, the first equal item
// counts), counted as the list is; a name that equals no item has position -1 before
// the offset, so -1 for a list counted from 0 and 0 for one counted from 1.
int TransitionNumber(const std::vector<std::string>& items, const std::string& name, TCountFrom countFrom);

// A timing cell (whole seconds) in milliseconds; a cell that does not begin with a
// number gives 0, and so does one too large for the script's integers.
int TimingMs(const std::string& cell);

// Listed names of the rows' files; row is the grid row index at build time.
std::string MusicFileName(int row);       // Midi<row>.mid
std::string SoundFileName(int row);       // Wave<row>.wav
std::string BackgroundFileName(int row);  // fond<row>.gif
std::string TextFileName(int row);        // Texte<row>.gif
extern const char* const ScriptFileName;  // "script.txt", always the last listed file

// Card script command lines, without their CR LF.
std::string OpenWindowLine(int k, int ms, int width, int height);
std::string PauseLine(int ms);
std::string MusicLine(int row);
std::string SoundLine(int row);
std::string BackgroundLine(int k, int row, int ms);
std::string RestoreBackgroundLine(int k, int ms);
std::string TextLine(int k, int row, int ms, int x, int y);

// The whole card script: width, height, then the command lines, each ending in CR LF.
std::string CardScriptText(int width, int height, const std::vector<std::string>& commandLines);

struct TListedFile {
  std::string Name;
  std::uint64_t Length = 0;
};

extern const char* const StartMarkerLine;  // "Fin du fichier executable"
extern const char* const EndMarkerLine;    // "Fin textes"

// The card index: the start marker, a name line and a length line per listed file in
// order, then the end marker; every line ends in CR LF.
std::string CardIndexText(const std::vector<TListedFile>& files);

// The marker text that the bytes hold, or null: the player finds its payload by the last
// start marker and, after it, the last "Fin texte", so no listed file may hold either.
const char* MarkerIn(const std::string& bytes);

// A card executable being joined: written beside the chosen path and filled piece by
// piece; Close gives it mode 0755 so that it runs, flushes it to disk and renames it over
// the path. Until then a file of that name stays untouched, and a writer that is never
// closed leaves nothing behind.
class TCardExecutableWriter {
public:
  explicit TCardExecutableWriter(const std::string& path);  // raises EInOutError
  // Appends a file whole, through one buffer of its full length; raises EInOutError, and
  // EAbort when a termination is pending during a large file.
  void AppendFile(const std::string& path);
  void AppendBytes(const std::string& bytes);
  void Close();  // raises EInOutError

private:
  TReplacingFileWriter file_;
};
