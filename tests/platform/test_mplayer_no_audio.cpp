// A machine without audio output: the first file opened says so, the others stay silent.
// Its own program, because the player reports the missing output once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/FileUtils.h"
#include "platform/ui/MPlayer.h"
#include "support/MediaFiles.h"

TEST(MediaPlayerWithoutAudio, TellsOnceWhatIsMissingThenStaysSilent) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TPrivateFolder folder("noaudio");
  const std::string wave = folder.Path() + "ding.wav";
  WriteWaveFile(wave, 200);

  TMediaPlayer sound;
  sound.FileName = wave;
  try {
    sound.Open();
    ADD_FAILURE() << "no error";
  } catch (const ENoAudioDevice& e) {
    EXPECT_NE(std::string(e.what()).find("No audio device"), std::string::npos) << e.what();
  }

  TMediaPlayer music;
  music.FileName = folder.Path() + "any.mid";
  EXPECT_NO_THROW(music.Open());
  EXPECT_NO_THROW(music.Play());
  EXPECT_EQ(music.Mode(), TMPModes::mpStopped);
  EXPECT_NO_THROW(sound.Open());
  EXPECT_EQ(sound.Mode(), TMPModes::mpStopped);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
