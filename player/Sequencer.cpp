/*
 * Turns card script text into values: a line is cut into a command and two fields, the second
 * field into three integers, and the command into a kind and a transition number. The functions
 * share no state, and unacceptable sizes, names or numbers surface as exceptions.
 */
#include "player/Sequencer.h"

#include <algorithm>

#include "platform/core/PictureLimits.h"
#include "platform/core/SysUtils.h"
#include "player/PayloadExtractor.h"

namespace {

// What stands before the first separator, taken off the front of text together with
// the separator; empty, with text left whole, when there is none.
std::string TakeUpTo(std::string& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string::npos) return {};
  std::string piece = text.substr(0, at);
  text.erase(0, at + 1);
  return piece;
}

}  // namespace

void CheckCardSize(int width, int height) {
  if (!PictureSizeFits(width, height)) throw ECardScriptError(PictureSizeMessage(width, height));
}

// The names that extraction writes are the names that a line may name.
const std::string& CheckFileName(const std::string& name) {
  if (!IsPlainFileName(name)) throw ECardScriptError("'" + name + "' is not the name of a file of the card");
  return name;
}

TScriptLine SplitLine(const std::string& line) {
  TScriptLine result;
  std::string rest = line;
  // Without any ":" the whole line lands in Second and Command stays empty, which classifies as
  // ignored; a third ":" stays inside Second.
  result.Command = TakeUpTo(rest, ':');
  result.First = TakeUpTo(rest, ':');
  result.Second = rest;
  return result;
}

TLineNumbers SplitNumbers(const std::string& field) {
  std::string rest = field;
  TLineNumbers result;
  // Fewer than two commas leave an empty piece here or for A, which is no integer.
  result.Milliseconds = StrToInt(TakeUpTo(rest, ','));
  result.A = StrToInt(TakeUpTo(rest, ','));
  result.B = StrToInt(rest);
  return result;
}

int TransitionNumber(const std::string& command) {
  // The min keeps substr in range for an empty command; "t123" gives 12.
  const std::string digits = command.substr(std::min<std::size_t>(1, command.size()), 2);
  return digits.empty() ? 0 : StrToInt(digits);
}

TCommandKind ClassifyCommand(const std::string& command) {
  // Must precede the prefix test below, which would also match "s0".
  if (command == "s0") return TCommandKind::ckWindowSize;
  if (command.starts_with('s')) return TCommandKind::ckWindowOpening;
  if (command == "Midi") return TCommandKind::ckMusic;
  if (command == "Wave") return TCommandKind::ckSound;
  if (command == "Wait") return TCommandKind::ckPause;
  if (command == "b1") return TCommandKind::ckShowPicture;
  if (command.starts_with('t')) return TCommandKind::ckPictureEffect;
  if (command.starts_with('a')) return TCommandKind::ckTextEffect;
  return TCommandKind::ckIgnored;
}

// The division drops the remainder: 120 ms gives 2 steps, 30 ms gives 0, raised to 1.
int StepsFor(int milliseconds) { return std::max(1, milliseconds / EffectTickInterval); }

int PauseInterval(int milliseconds) { return milliseconds > 0 ? milliseconds : ScriptTickInterval; }
