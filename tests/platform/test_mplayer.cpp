// The media player over SDL_mixer, with SDL's disk driver so that playback is real and
// its output can be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/core/FileUtils.h"
#include "platform/ui/MPlayer.h"
#include "support/MediaFiles.h"

namespace {

class MediaPlayerTest : public ::testing::Test {
protected:
  // SDL takes the driver and the output path from the environment when it opens audio, so both
  // must be set before a player opens a file.
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    WriteMidiFile(midi, 1500);
    WriteWaveFile(wave, 1500);
  }
  // Leaves later tests in this process with a driver that writes no file.
  void TearDown() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Must stay the first member: the paths below are built from it in declaration order.
  TPrivateFolder folder{"mplayer"};
  std::string output = folder.Path() + "out.raw";
  std::string midi = folder.Path() + "tune.mid";
  std::string wave = folder.Path() + "ding.wav";
};

// Blocks the calling thread without an event loop; playback goes on meanwhile in SDL's audio
// thread.
void PlayFor(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

TEST_F(MediaPlayerTest, MusicAndSoundPlayTogetherAndReachTheOutput) {
  {
    TMediaPlayer music;
    TMediaPlayer sound;
    EXPECT_EQ(music.Mode(), TMPModes::mpNotReady);
    sound.FileName = wave;
    sound.Open();
    sound.Play();
    music.FileName = midi;
    music.Open();
    music.Play();
    EXPECT_EQ(sound.Mode(), TMPModes::mpPlaying);
    EXPECT_EQ(music.Mode(), TMPModes::mpPlaying);
    PlayFor(std::chrono::milliseconds(300));
    music.Stop();
    EXPECT_EQ(music.Mode(), TMPModes::mpStopped);
    EXPECT_EQ(sound.Mode(), TMPModes::mpPlaying);
  }
  // The output closed with the last player, so the file is complete.
  EXPECT_TRUE(HoldsSound(output));
}

// With no wave player open, any sound in the output must come from the MIDI file.
TEST_F(MediaPlayerTest, MusicAloneIsSynthesised) {
  {
    TMediaPlayer music;
    music.FileName = midi;
    music.Open();
    music.Play();
    PlayFor(std::chrono::milliseconds(300));
  }
  EXPECT_TRUE(HoldsSound(output));
}

// The file is opened but never played, which shows that HoldsSound does not succeed merely because
// a player had the output open.
TEST_F(MediaPlayerTest, NothingPlayedLeavesTheOutputSilent) {
  {
    TMediaPlayer sound;
    sound.FileName = wave;
    sound.Open();
    PlayFor(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(HoldsSound(output));
}

TEST_F(MediaPlayerTest, OpeningClosesWhatWasOpen) {
  TMediaPlayer sound;
  sound.FileName = wave;
  sound.Open();
  sound.Play();
  // Reopening the same file in mid-play ends in the stopped state: playback does not carry over.
  sound.Open();
  EXPECT_EQ(sound.Mode(), TMPModes::mpStopped);
  sound.Close();
  EXPECT_EQ(sound.Mode(), TMPModes::mpNotReady);
  sound.Close();  // closing a closed player is harmless
}

// There is one music stream, and the last player to call Play owns it. The earlier player then
// reports itself stopped, even though it never called Stop.
TEST_F(MediaPlayerTest, TheLaterMusicTakesTheMusicStreamOver) {
  TMediaPlayer first;
  TMediaPlayer second;
  first.FileName = second.FileName = midi;
  first.Open();
  second.Open();
  first.Play();
  second.Play();
  EXPECT_EQ(first.Mode(), TMPModes::mpStopped);
  EXPECT_EQ(second.Mode(), TMPModes::mpPlaying);
  first.Close();  // must not stop the music that it no longer owns
  EXPECT_EQ(second.Mode(), TMPModes::mpPlaying);
}

TEST_F(MediaPlayerTest, FilesThatCannotBeOpenedRaiseTheMediaError) {
  const std::string broken = folder.Path() + "broken.wav";
  {
    // The temporary stream is flushed and closed at the end of this statement, so the text is on
    // disk before a player reads it.
    std::ofstream(broken) << "not a sound";
  }
  struct Case {
    std::string file;
    std::string inMessage;
  };
  // The empty text for the broken file is found in any message, so that case relies on the check
  // that the message is not empty.
  for (const Case& c : {Case{folder.Path() + "missing.mid", "missing.mid"},
                        Case{folder.Path() + "missing.wav", "missing.wav"}, Case{broken, ""},
                        Case{folder.Path() + "song.mp3", ".mp3"}}) {
    SCOPED_TRACE(c.file);
    TMediaPlayer player;
    player.FileName = c.file;
    try {
      player.Open();
      ADD_FAILURE() << "no error";
    } catch (const EMCIDeviceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    // A failed Open leaves the player as if nothing had been opened, and Play then raises the same
    // error type.
    EXPECT_EQ(player.Mode(), TMPModes::mpNotReady);
    EXPECT_THROW(player.Play(), EMCIDeviceError);
  }
}

}  // namespace
