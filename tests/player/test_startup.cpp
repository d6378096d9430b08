/*
 * Writes card files into a private folder, opens TForm1 on them and checks what start-up sets up
 * and what closing takes away. The fixture's Card() puts the files behind a short template and
 * returns the path for the form's constructor; FormCreate then extracts the files, reads the
 * script and prepares the picture and the timers. No test calls a timer handler, so the state seen
 * is the one before the first script line plays. Message boxes are collected in boxes, where an
 * empty list means that start-up reported nothing.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"
#include "support/MediaFiles.h"

namespace {

// Start-up and shut-down of the card window over card files made here, with a template
// of our own in place of the player.
class StartupTest : public ::testing::Test {
protected:
  StartupTest() {
    SetMessageBoxHandler([this](const TMessageBox& box) {
      boxes.push_back(box);
      return 0;
    });
  }
  // The handler captures this, so it must not outlive the fixture.
  ~StartupTest() override { SetMessageBoxHandler(nullptr); }

  // Each call writes to the same path, so a second card replaces the first on disk. The template
  // text contains the words "Fin textes", which also end the list of files in a card, so a plain
  // search for them from the start of the file would stop too early.
  std::string Card(const std::vector<TCardFile>& files) {
    const std::string path = work.Path() + "card";
    WriteWholeFile(path, CardBytes("player code, Fin textes and all\r\n", files));
    return path;
  }

  TApplication app;
  TPrivateFolder work{"startup-test-"};
  std::vector<TMessageBox> boxes;
};

}  // namespace

TEST_F(StartupTest, ComponentsAsTheCardWindowNeedsThem) {
  // Only the constructor runs here, on a path without a file, so these values have to stand before
  // FormCreate.
  TForm1 form(work.Path() + "no card");
  EXPECT_EQ(form.BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(form.Caption(), "Zandrel");
  EXPECT_EQ(form.Position, TPosition::poScreenCenter);
  EXPECT_TRUE(form.ShowHint);
  EXPECT_EQ(form.Image1.Hint, "Left Click to move window / Right Click to Menu");
  EXPECT_EQ(form.Image1.PopupMenu, &form.PopupMenu1);
  ASSERT_EQ(form.PopupMenu1.Count(), 3);
  EXPECT_EQ(form.About1.Caption, "&About...");
  EXPECT_EQ(form.N1.Caption, "-");
  EXPECT_EQ(form.Close1.Caption, "&Close...");
  EXPECT_EQ(form.Timer1.Interval(), 10);
  EXPECT_EQ(form.Timer2.Interval(), 50);
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Timer2.Enabled());
}

TEST_F(StartupTest, CardPlaysFromAWhiteCardOfTheScriptSize) {
  // The first two lines are the size, 3 x 2, and do not count as script lines, so two remain.
  const std::string script = "3\r\n2\r\ns1: :1000,3,2\r\nWait:4000\r\n";
  TForm1 form(Card({{"fond2.gif", "GIF87a..."}, {"script.txt", script}}));
  form.FormCreate(&form);

  EXPECT_EQ(form.Width(), 1);
  EXPECT_EQ(form.Height(), 1);
  ASSERT_FALSE(form.TempFolder.empty());
  EXPECT_EQ(ReadWholeFile(form.TempFolder + "fond2.gif"), "GIF87a...");
  EXPECT_FALSE(FileExists(form.TempFolder + "Temp.txt"));
  ASSERT_EQ(form.ScriptLines.Count(), 2);
  EXPECT_EQ(form.ScriptLines[0], "s1: :1000,3,2");
  EXPECT_EQ(form.ScriptLines[1], "Wait:4000");
  EXPECT_EQ(form.Image1.Width(), 3);
  EXPECT_EQ(form.Image1.Height(), 2);
  const TBitmap& card = form.Image1.Picture();
  ASSERT_EQ(card.Width(), 3);
  ASSERT_EQ(card.Height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(card.GetPixel(x, y), clWhite);
  EXPECT_TRUE(form.ScriptAlive);
  EXPECT_EQ(form.LineIndex, 0);
  ASSERT_TRUE(form.WorkBitmap);
  EXPECT_EQ(form.WorkBitmap->Width(), 0);
  // Entry 99 is {7, 7} after a shuffle with a fresh generator, the value the tile order tests
  // expect too.
  EXPECT_EQ(form.TileOrder[99], (TTile{7, 7}));
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Timer2.Enabled());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, ClosingDeletesTheExtractedFilesAndTheFolder) {
  TForm1 form(Card({{"Midi5.mid", "MThd"}, {"Midi5.mid", "MThd again"}, {"script.txt", "0\r\n0\r\n"}}));
  form.FormCreate(&form);
  const std::string folder = form.TempFolder;
  ASSERT_EQ(form.ExtractedFiles.Count(), 3);  // a name listed twice stands twice
  EXPECT_EQ(form.ExtractedFiles[0], folder + "Midi5.mid");
  EXPECT_EQ(form.ExtractedFiles[1], folder + "Midi5.mid");
  EXPECT_EQ(ReadWholeFile(folder + "Midi5.mid"), "MThd again");  // the later bytes win

  TCloseAction action = TCloseAction::caHide;
  // The list holds Midi5.mid twice, so closing has to cope with a file it has already deleted and
  // still remove the folder.
  form.FormClose(&form, action);
  EXPECT_EQ(action, TCloseAction::caHide);  // left as the class library set it
  EXPECT_FALSE(FileExists(folder + "Midi5.mid"));
  EXPECT_FALSE(FileExists(folder + "script.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(StartupTest, ClosingStopsAndClosesBothPlayers) {
  TForm1 form(Card({{"script.txt", "0\r\n0\r\n"}}));
  form.FormCreate(&form);
  const std::string wave = work.Path() + "ding.wav";
  WriteWaveFile(wave, 1500);
  form.MediaPlayer2.FileName = wave;
  form.MediaPlayer2.Open();
  form.MediaPlayer2.Play();
  // Without a player that is really playing here, the close below would prove nothing about
  // stopping it.
  ASSERT_EQ(form.MediaPlayer2.Mode(), TMPModes::mpPlaying);

  TCloseAction action = TCloseAction::caHide;
  form.FormClose(&form, action);
  EXPECT_EQ(form.MediaPlayer1.Mode(), TMPModes::mpNotReady);  // never opened, left alone
  EXPECT_EQ(form.MediaPlayer2.Mode(), TMPModes::mpNotReady);
}

TEST_F(StartupTest, WithoutScriptTheCardStaysADotWithNothingToPlay) {
  TForm1 form(Card({{"fond2.gif", "GIF87a"}}));
  form.FormCreate(&form);
  EXPECT_EQ(form.Width(), 1);
  EXPECT_EQ(form.Height(), 1);
  EXPECT_EQ(form.Image1.Width(), 0);
  EXPECT_EQ(form.Image1.Height(), 0);
  EXPECT_EQ(form.ScriptLines.Count(), 0);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_TRUE(boxes.empty());  // the player reports no file error
}

TEST_F(StartupTest, TwoCardsAtOnceKeepTheirOwnFiles) {
  TForm1 first(Card({{"script.txt", "1\r\n1\r\n"}}));
  first.FormCreate(&first);
  // This call overwrites the file the first form was opened on, which has finished its FormCreate
  // by now.
  TForm1 second(Card({{"script.txt", "2\r\n2\r\n"}}));
  second.FormCreate(&second);
  ASSERT_NE(first.TempFolder, second.TempFolder);

  TCloseAction action = TCloseAction::caHide;
  first.FormClose(&first, action);
  EXPECT_EQ(ReadWholeFile(second.TempFolder + "script.txt"), "2\r\n2\r\n");
  EXPECT_EQ(second.Image1.Width(), 2);
}

// The card's size lines are checked before the card picture is made for them: beyond the
// limit, start-up stops with the error box, and the card stays a dot that plays nothing.
TEST_F(StartupTest, ACardSizeBeyondTheLimitStopsStartUpBeforeAnythingIsMade) {
  struct Case {
    const char* size;
    const char* inMessage;
  };
  // The limit is not just one on each side: 30000 x 30000 is refused although 65535 x 1 passes
  // below. Nor is it just one on the area: 2147483647 x 0 has none and is refused as well. 65536 x
  // 1 is the first width past the limit.
  for (const Case& c : {Case{"30000\r\n30000\r\n", "size 30000 x 30000 is beyond the limit"},
                        Case{"1\r\n2147483647\r\n", "size 1 x 2147483647 is beyond the limit"},
                        Case{"2147483647\r\n0\r\n", "size 2147483647 x 0 is beyond the limit"},
                        Case{"65536\r\n1\r\n", "size 65536 x 1 is beyond the limit"},
                        Case{"-1\r\n5\r\n", "size -1 x 5 is beyond the limit"}}) {
    SCOPED_TRACE(c.size);
    boxes.clear();
    TForm1 form(Card({{"script.txt", std::string(c.size) + "s0: :0,10,10\r\n"}}));
    // The failure has to arrive as exactly one box from DoCreate, with the 1 x 1 image and the
    // stopped timer left as they were.
    form.DoCreate();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(c.inMessage), std::string::npos) << boxes[0].Text;
    EXPECT_EQ(form.Image1.Width(), 1);
    EXPECT_EQ(form.Image1.Height(), 1);
    EXPECT_FALSE(form.Image1.HasPicture());
    EXPECT_FALSE(form.Timer1.Enabled());
  }
  // The limit itself is a card.
  TForm1 widest(Card({{"script.txt", "65535\r\n1\r\n"}}));
  widest.FormCreate(&widest);
  EXPECT_EQ(widest.Image1.Picture().Width(), 65535);
  EXPECT_TRUE(widest.Timer1.Enabled());
}

// A line ends at its CR alone; an LF anywhere else is part of the line.
TEST_F(StartupTest, ScriptLinesEndOnlyAtTheirCarriageReturn) {
  // After the size lines, the LF inside "Wait:10\nMidi:a.mid" stays, and the one right after a CR
  // is dropped with it. Of the two LFs before Wave the second therefore opens the next line. The
  // double CR gives an empty line, and the last line counts without any CR.
  TForm1 form(Card({{"script.txt", "3\r\n2\r\nWait:10\nMidi:a.mid\r\n\nWave:b.wav\r\rs0: :0,3,2"}}));
  form.FormCreate(&form);
  EXPECT_EQ(std::vector<std::string>(form.ScriptLines.begin(), form.ScriptLines.end()),
            (std::vector<std::string>{"Wait:10\nMidi:a.mid", "\nWave:b.wav", "", "s0: :0,3,2"}));
}
