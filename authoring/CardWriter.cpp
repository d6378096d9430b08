#include "authoring/CardWriter.h"

#include <climits>

#include "platform/core/SysUtils.h"

const char* const ScriptFileName = "script.txt";
const char* const StartMarkerLine = "Fin du fichier executable";
const char* const EndMarkerLine = "Fin textes";

namespace {

std::string Str(long long value) { return IntToStr(value); }

std::string CrLf(const std::string& line) { return line + "\r\n"; }

}  // namespace

int TransitionNumber(const std::vector<std::string>& items, const std::string& name, TCountFrom countFrom) {
  int position = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A match on the third item leaves position 2, returned as 2 for Zero and 3 for One.
    if (SameText(items[i], name)) {
      position = static_cast<int>(i);
      break;
    }
  }
  switch (countFrom) {
    case TCountFrom::Zero:
      return position;
    case TCountFrom::One:
      return position + 1;
  }
  return position;
}

// An event list file may hold any timing: one whose milliseconds do not fit the script's
// integers reads as no number rather than wrapping.
int TimingMs(const std::string& cell) {
  // Widened before multiplying, so the range test sees the true product: 2147483 gives 2147483000
  // and fits, while 2147484 gives 2147484000, above INT_MAX, and becomes 0.
  const long long ms = static_cast<long long>(LeadingInt(cell)) * 1000;
  return ms > INT_MAX || ms < INT_MIN ? 0 : static_cast<int>(ms);
}

std::string MusicFileName(int row) { return "Midi" + Str(row) + ".mid"; }
std::string SoundFileName(int row) { return "Wave" + Str(row) + ".wav"; }
std::string BackgroundFileName(int row) { return "fond" + Str(row) + ".gif"; }
std::string TextFileName(int row) { return "Texte" + Str(row) + ".gif"; }

std::string OpenWindowLine(int k, int ms, int width, int height) {
  // A lone space fills the field where a background line names its file: 2, 3000, 640 and 480 give
  // "s2: :3000,640,480".
  return "s" + Str(k) + ": :" + Str(ms) + "," + Str(width) + "," + Str(height);
}

std::string PauseLine(int ms) { return "Wait:" + Str(ms); }

std::string MusicLine(int row) { return "Midi:" + MusicFileName(row); }

std::string SoundLine(int row) { return "Wave:" + SoundFileName(row); }

std::string BackgroundLine(int k, int row, int ms) {
  return "t" + Str(k) + ":" + BackgroundFileName(row) + ":" + Str(ms);
}

std::string RestoreBackgroundLine(int k, int ms) { return "t" + Str(k) + ":%:" + Str(ms); }

std::string TextLine(int k, int row, int ms, int x, int y) {
  return "a" + Str(k) + ":" + TextFileName(row) + ":" + Str(ms) + "," + Str(x) + "," + Str(y);
}

std::string CardScriptText(int width, int height, const std::vector<std::string>& commandLines) {
  std::string text = CrLf(Str(width)) + CrLf(Str(height));
  for (const std::string& line : commandLines) text += CrLf(line);
  return text;
}

std::string CardIndexText(const std::vector<TListedFile>& files) {
  // TCardBuild writes this same layout line by line, so a change of order or line ends must be
  // made in both.
  std::string text = CrLf(StartMarkerLine);
  for (const TListedFile& file : files) text += CrLf(file.Name) + CrLf(Str(static_cast<long long>(file.Length)));
  return text + CrLf(EndMarkerLine);
}

const char* MarkerIn(const std::string& bytes) {
  // What the player searches: the whole start marker, and the end marker without its "s".
  static const char* const markers[] = {StartMarkerLine, "Fin texte"};
  for (const char* marker : markers)
    if (bytes.find(marker) != std::string::npos) return marker;
  return nullptr;
}

TCardExecutableWriter::TCardExecutableWriter(const std::string& path) : file_(path) {}

// The file is read completely before any of it is written, so a failed read appends no part of it.
void TCardExecutableWriter::AppendFile(const std::string& path) { AppendBytes(ReadWholeFile(path)); }

void TCardExecutableWriter::AppendBytes(const std::string& bytes) {
  InLargePieces(bytes.size(), [&](std::size_t at, std::size_t count) { file_.Write(bytes.data() + at, count); });
}

void TCardExecutableWriter::Close() { file_.Commit(0755); }
