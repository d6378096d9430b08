// A short card played to its end by the real timers, with music and sound going out
// through SDL's disk driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"
#include "support/GifFiles.h"
#include "support/MediaFiles.h"

namespace {

// A TColor holds red in its lowest byte and green in the next.
const TColor clRedish = 0x000000FF;
const TColor clGreenish = 0x0000FF00;

TEST(CardPlays, TheTimersRunTheScriptToItsEndWhileMusicAndSoundPlayTogether) {
  TPrivateFolder work("card-plays-");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", (work.Path() + "out.raw").c_str(), 1);
  // The audio driver and its output file are set before this point, because SDL reads them from
  // the environment when audio is started.
  TApplication app;
  std::vector<TMessageBox> boxes;
  // Recording the boxes and answering at once keeps an unexpected message from stopping the test;
  // the list must be empty at the end.
  SetMessageBoxHandler([&](const TMessageBox& box) {
    boxes.push_back(box);
    return 0;
  });

  WriteMidiFile(work.Path() + "tune.mid", 3000);
  WriteWaveFile(work.Path() + "ding.wav", 3000);
  // After the two size lines come six event lines, counted from 0: the opening is 0, Wave 1, Midi
  // 2, the background 3, the text 4 and the wait 5.
  const std::string script =
      "8\r\n6\r\ns0: :0,8,6\r\nWave:Wave3.wav\r\nMidi:Midi2.mid\r\nt1:fond4.gif:200\r\n"
      "a1:Texte5.gif:100,2,1\r\nWait:150\r\n";
  WriteWholeFile(work.Path() + "card",
                 CardBytes("player code\r\n",
                           {{"Midi2.mid", ReadWholeFile(work.Path() + "tune.mid")},
                            {"Wave3.wav", ReadWholeFile(work.Path() + "ding.wav")},
                            {"fond4.gif", GifBytes(8, 6, {clRedish, clWhite}, [](int, int) { return 0; })},
                            {"Texte5.gif", GifBytes(2, 2, {clGreenish, clWhite}, [](int, int) { return 0; })},
                            {"script.txt", script}}));
  {
    // The inner block destroys the form before the sound file is examined.
    TForm1 form(work.Path() + "card");
    form.FormCreate(&form);
    form.Show();
    bool bothPlayed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The end of the script is not enough to stop, since a timer may still be enabled. The
    // deadline turns a stuck card into a failed check instead of an endless loop.
    while ((form.ScriptAlive || form.Timer1.Enabled() || form.Timer2.Enabled()) &&
           std::chrono::steady_clock::now() < deadline) {
      // The timers fire only while messages are processed, as app.Run is not called here.
      app.ProcessMessages();
      // From index 3 the Wave and Midi lines are behind. One moment with both playing is enough,
      // and the flag then stays set.
      if (form.LineIndex >= 3 && form.LineIndex < 5)
        bothPlayed = bothPlayed || (form.MediaPlayer1.Mode() == TMPModes::mpPlaying &&
                                    form.MediaPlayer2.Mode() == TMPModes::mpPlaying);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(form.ScriptAlive);
    EXPECT_EQ(form.LineIndex, 6);
    EXPECT_TRUE(bothPlayed);
    // The front box is read only when the check fails, which means the list has one.
    EXPECT_TRUE(boxes.empty()) << boxes.front().Text;
    // The background came in whole and the text landed on it at (2, 1).
    const TBitmap& card = form.Image1.Picture();
    EXPECT_EQ(card.GetPixel(0, 0), clRedish);
    EXPECT_EQ(card.GetPixel(7, 5), clRedish);
    // The 2 by 2 text covers columns 2 to 3 and rows 1 to 2, so (3, 2) is its last pixel and (4,
    // 2) is background again.
    EXPECT_EQ(card.GetPixel(2, 1), clGreenish);
    EXPECT_EQ(card.GetPixel(3, 2), clGreenish);
    EXPECT_EQ(card.GetPixel(4, 2), clRedish);
    form.Close();
  }
  EXPECT_TRUE(HoldsSound(work.Path() + "out.raw"));
  // The handler refers to the local list of boxes, so it is removed before that list goes away.
  SetMessageBoxHandler(nullptr);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
