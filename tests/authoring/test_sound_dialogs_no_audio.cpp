// Trying a file on a machine without audio output: one clear error, and the dialog
// stays usable. Its own program, because the media player reports the missing output
// once per process.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QTest>

#include "authoring/Sound2.h"
#include "authoring/SubMenu.h"
#include "authoring/menu.h"
#include "support/AuthoringSession.h"
#include "support/FolderTree.h"
#include "support/ListClicks.h"
#include "support/MediaFiles.h"

using namespace authoring;

TEST(SoundDialogWithoutAudio, ATestShowsOneClearErrorAndTheDialogStaysUsable) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TFolderTree tree;
  const std::string wave = tree.Path("ding.wav");
  WriteWaveFile(wave, 500);
  TAuthoringSession session;
  Form1->Show();
  Form1->Button1Click(Form1);
  Form10->Button3Click(Form10);
  Form5->FileListBox1.SetFileName(wave);
  ClickItem(Form5->FileListBox1, Form5->FileListBox1.ItemIndex());

  for (int attempt = 0; attempt < 2; ++attempt)
    QTest::mouseClick(Form5->Button3.Widget(), Qt::LeftButton);  // "&Test Sound"
  ASSERT_EQ(session.Boxes.size(), 1u);
  EXPECT_EQ(session.Boxes[0].Type, TMsgDlgType::mtError);
  EXPECT_NE(session.Boxes[0].Text.find("No audio device"), std::string::npos) << session.Boxes[0].Text;
  EXPECT_TRUE(Form5->Visible());

  Form5->Button1Click(Form5);
  EXPECT_EQ(Form1->EventList.Row(2), (TEventCells{"Sound effect", wave, "None", "None"}));
  EXPECT_TRUE(Form1->Enabled());
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
