#include "platform/ui/MPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

enum class TDevice { dvSequencer, dvWaveAudio };

std::string LowerExtension(const std::string& fileName) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

TDevice DeviceFor(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".mid") return TDevice::dvSequencer;
  if (ext == ".wav") return TDevice::dvWaveAudio;
  throw EMCIDeviceError("No media device plays files of type \"" + ext + "\": " + fileName);
}

// Opened apart from the loading, so that a missing file is reported as such.
SDL_RWops* OpenFile(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) throw EMCIDeviceError(SDL_GetError());
  return file;
}

// SDL_mixer's own guess names a soundfont that Debian does not ship; without the user's
// setting we point it at the system's default General MIDI soundfont.
void ChooseSoundFonts() {
  const char* setting = std::getenv("SDL_SOUNDFONTS");
  if (setting != nullptr && *setting != '\0') return;
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3"}) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      Mix_SetSoundFonts(path);
      return;
    }
  }
}

// The audio output, opened by the first player that opens a file and closed when the
// last player lets it go, so that every file it wrote to is complete after the close.
class AudioOutput {
public:
  AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw ENoAudioDevice(Missing());
    ChooseSoundFonts();
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::string message = Missing();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw ENoAudioDevice(message);
    }
  }
  ~AudioOutput() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Null when the machine has no audio output; the first caller to find that out gets
  // ENoAudioDevice, the later ones play nothing without a word.
  static std::shared_ptr<AudioOutput> Acquire() {
    static std::weak_ptr<AudioOutput> current;
    static bool missingReported = false;
    if (auto output = current.lock()) return output;
    if (missingReported) return nullptr;
    try {
      auto output = std::make_shared<AudioOutput>();
      current = output;
      return output;
    } catch (const ENoAudioDevice&) {
      missingReported = true;
      throw;
    }
  }

private:
  static std::string Missing() { return std::string("No audio device is available, music and sounds stay silent: ") + SDL_GetError(); }
};

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// SDL_mixer has one music stream: the player that started it last owns it.
const void* musicOwner = nullptr;

// Each player keeps one mixer channel for its sounds while it lives.
std::vector<bool>& ChannelsInUse() {
  static std::vector<bool> inUse;
  return inUse;
}
int TakeChannel() {
  auto& inUse = ChannelsInUse();
  auto free = std::find(inUse.begin(), inUse.end(), false);
  if (free == inUse.end()) free = inUse.insert(inUse.end(), false);
  *free = true;
  return static_cast<int>(free - inUse.begin());
}
void ReleaseChannel(int channel) { ChannelsInUse()[static_cast<std::size_t>(channel)] = false; }

}  // namespace

struct TMediaPlayer::Media {
  // Declared first so that the output closes after the music or chunk is freed.
  std::shared_ptr<AudioOutput> output;
  TDevice device = TDevice::dvSequencer;
  std::unique_ptr<Mix_Music, MusicDeleter> music;
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
};

TMediaPlayer::TMediaPlayer() : channel_(TakeChannel()) {}

TMediaPlayer::~TMediaPlayer() {
  Close();
  ReleaseChannel(channel_);
}

void TMediaPlayer::Open() {
  Close();
  auto media = std::make_unique<Media>();
  media->device = DeviceFor(FileName);
  media->output = AudioOutput::Acquire();
  if (media->output) {
    switch (media->device) {
      case TDevice::dvSequencer:
        media->music.reset(Mix_LoadMUSType_RW(OpenFile(FileName), MUS_MID, SDL_TRUE));
        if (!media->music) throw EMCIDeviceError(Mix_GetError());
        break;
      case TDevice::dvWaveAudio:
      {
        // Closed here: the loader does not close its source on every failure.
        const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(OpenFile(FileName), SDL_RWclose);
        media->chunk.reset(Mix_LoadWAV_RW(file.get(), SDL_FALSE));
        if (!media->chunk) throw EMCIDeviceError(Mix_GetError());
        break;
      }
    }
  }
  media_ = std::move(media);
}

void TMediaPlayer::Play() {
  if (!media_) throw EMCIDeviceError("The media player has no open file");
  if (!media_->output || Mode() == TMPModes::mpPlaying) return;
  switch (media_->device) {
    case TDevice::dvSequencer:
      if (Mix_PlayMusic(media_->music.get(), 0) != 0) throw EMCIDeviceError(Mix_GetError());
      musicOwner = this;
      break;
    case TDevice::dvWaveAudio:
      if (Mix_AllocateChannels(-1) <= channel_) Mix_AllocateChannels(channel_ + 1);
      if (Mix_PlayChannel(channel_, media_->chunk.get(), 0) < 0) throw EMCIDeviceError(Mix_GetError());
      break;
  }
}

void TMediaPlayer::Stop() {
  if (Mode() != TMPModes::mpPlaying) return;
  switch (media_->device) {
    case TDevice::dvSequencer:
      Mix_HaltMusic();
      break;
    case TDevice::dvWaveAudio:
      Mix_HaltChannel(channel_);
      break;
  }
}

void TMediaPlayer::Close() {
  if (!media_) return;
  Stop();
  if (musicOwner == this) musicOwner = nullptr;
  media_.reset();
}

TMPModes TMediaPlayer::Mode() const {
  if (!media_) return TMPModes::mpNotReady;
  if (!media_->output) return TMPModes::mpStopped;
  switch (media_->device) {
    case TDevice::dvSequencer:
      return musicOwner == this && Mix_PlayingMusic() ? TMPModes::mpPlaying : TMPModes::mpStopped;
    case TDevice::dvWaveAudio:
      return Mix_Playing(channel_) && Mix_GetChunk(channel_) == media_->chunk.get() ? TMPModes::mpPlaying
                                                                                     : TMPModes::mpStopped;
  }
  return TMPModes::mpStopped;
}
