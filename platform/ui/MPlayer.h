#pragma once
// The media player: plays one MIDI or WAV file at a time, chosen by the file's extension.
// Music (".mid") goes through the synthesiser with a General MIDI soundfont; a sound
// (".wav") plays as a chunk on the player's own channel, so music and sound are heard
// together. Play returns at once.
#include <memory>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/SysUtils.h"

// A file that the media device cannot open, or no audio device at all.
class EMCIDeviceError : public Exception {
public:
  using Exception::Exception;
};

// The machine has no usable audio output. Raised by the first Open that finds this; later
// Opens accept their file silently, so that a card still plays its pictures.
class ENoAudioDevice : public EMCIDeviceError {
public:
  using EMCIDeviceError::EMCIDeviceError;
};

enum class TMPModes { mpNotReady, mpStopped, mpPlaying };

class TMediaPlayer : public TObject {
public:
  TMediaPlayer();
  ~TMediaPlayer() override;
  TMediaPlayer(const TMediaPlayer&) = delete;
  TMediaPlayer& operator=(const TMediaPlayer&) = delete;

  std::string FileName;
  bool Visible = true;

  // Closes what was open, then opens FileName on the device of its extension.
  void Open();
  void Play();
  void Stop();
  void Close();
  TMPModes Mode() const;

private:
  struct Media;
  std::unique_ptr<Media> media_;
  int channel_;
};
