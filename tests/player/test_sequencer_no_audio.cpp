// A card on a machine without audio output: it says so once and plays on.
// Its own program, because the media player reports the missing output once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"
#include "support/MediaFiles.h"

TEST(SequencerWithoutAudio, TellsOnceWhatIsMissingAndPlaysOn) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The driver name is set before the application and the form exist, because SDL looks it up when
  // it starts its audio.
  TApplication app;
  std::vector<TMessageBox> boxes;
  SetMessageBoxHandler([&](const TMessageBox& box) {
    boxes.push_back(box);
    return 0;
  });
  TPrivateFolder work("sequencer-no-audio-");
  WriteMidiFile(work.Path() + "a.mid", 500);
  WriteWaveFile(work.Path() + "b.wav", 500);
  // The card is 8 x 6 and has four script lines, three of which need sound. The one handler call
  // below has to run through all four, so LineIndex ends at 4, and the client width of 20 comes
  // from the last line.
  const std::string script = "8\r\n6\r\nMidi:Midi2.mid\r\nWave:Wave3.wav\r\nMidi:Midi2.mid\r\ns0: :0,20,10\r\n";
  WriteWholeFile(work.Path() + "card", CardBytes("player code\r\n", {{"Midi2.mid", ReadWholeFile(work.Path() + "a.mid")},
                                                                     {"Wave3.wav", ReadWholeFile(work.Path() + "b.wav")},
                                                                     {"script.txt", script}}));
  TForm1 form(work.Path() + "card");
  form.FormCreate(&form);
  RunHandler([&] { form.Timer1Timer(&form.Timer1); });

  EXPECT_FALSE(form.ScriptAlive);
  EXPECT_EQ(form.LineIndex, 4);
  EXPECT_EQ(form.ClientWidth(), 20);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].Text.find("No audio device"), std::string::npos) << boxes[0].Text;
  // The handler refers to the local boxes, so it has to go before they do.
  SetMessageBoxHandler(nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
