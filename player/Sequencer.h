#pragma once
// The plain half of the card script sequencer: how a command line is split, how its
// numbers are read, which kind of command it is, and how a duration becomes steps.
#include <string>

#include "platform/core/SysUtils.h"

// Raised by a card script line whose size or file name the card cannot take; like a bad
// number, it stops the script at that line.
class ECardScriptError : public Exception {
public:
  using Exception::Exception;
};

// The size of the card or of its window, checked against the picture limit before
// anything is allocated or resized for it; raises ECardScriptError naming the size.
void CheckCardSize(int width, int height);

// A file name of a script line, checked before it is joined to the private folder: one
// that would leave the folder (empty, ".", "..", or holding a folder part) raises
// ECardScriptError "'<name>' is not the name of a file of the card". Returns the name.
const std::string& CheckFileName(const std::string& name);

// A command line split at its first two ":" (nothing trimmed).
struct TScriptLine {
  std::string Command;
  std::string First;
  std::string Second;
  bool operator==(const TScriptLine&) const = default;
};

TScriptLine SplitLine(const std::string& line);

// The three integers of a second field, separated by ",": ms, then W and H or x and y.
struct TLineNumbers {
  int Milliseconds = 0;
  int A = 0;
  int B = 0;
  bool operator==(const TLineNumbers&) const = default;
};

// Raises EConvertError when a piece is not a decimal integer.
TLineNumbers SplitNumbers(const std::string& field);

// The transition number k of an s<k>, t<k> or a<k> command: at most the two characters
// after the letter; the letter alone gives 0.
int TransitionNumber(const std::string& command);

enum class TCommandKind {
  ckWindowSize,      // "s0"
  ckWindowOpening,   // s<k>
  ckMusic,           // "Midi"
  ckSound,           // "Wave"
  ckPause,           // "Wait"
  ckShowPicture,     // "b1"
  ckPictureEffect,   // t<k>
  ckTextEffect,      // a<k>
  ckIgnored,         // anything else, the empty command included
};

TCommandKind ClassifyCommand(const std::string& command);

// Every effect draws at least one step, so that it ends and its procedure never divides
// by a step count of 0.
int StepsFor(int milliseconds);

constexpr int ScriptTickInterval = 10;
constexpr int EffectTickInterval = 50;

// A pause of 0 ms or less goes on at the next script tick: the timer does not run with
// such an interval.
int PauseInterval(int milliseconds);
