// A card composed through the windows' handlers with every kind of event, built by Build
// Card from the real player template, and played by that player to its end: its final
// card picture is the last background with the text placed after the restore, and the
// files it extracted are gone once it closes.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/background.h"
#include "authoring/CardWriter.h"
#include "authoring/menu.h"
#include "authoring/Music.h"
#include "authoring/OpenWin.h"
#include "authoring/Pause.h"
#include "authoring/Previews.h"
#include "authoring/RestBack.h"
#include "authoring/Sound2.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"
#include "support/BuildFixtures.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/GifFiles.h"
#include "support/MediaFiles.h"
#include "support/Waiting.h"

using namespace authoring;

namespace {

// Both sides are whole multiples of the 4 by 3 cells in Checks, so the last background is 10 by 10
// complete cells.
constexpr int kW = 40, kH = 30;
const std::vector<TColor> kFirst = {clRed, clLime, clBlue, clYellow};
const std::vector<TColor> kLast = {RGB(200, 100, 0), RGB(0, 100, 200)};

// Integer division groups the pixels into cells 4 wide and 3 high, and the parity of the sum
// alternates them: (3, 2) gives 0 + 0 = 0, (4, 2) gives 1 and (4, 3) gives 1 + 1 = 2, so 0 again.
int Checks(int x, int y) { return (x / 4 + y / 3) % 2; }
TColor LastBackground(int x, int y) { return kLast[Checks(x, y)]; }

// Each dialog driven through its handlers as the user's clicks drive it, inserting before
// the empty last row, which stays selected.
void InsertBackground(const std::string& path, const std::string& transition) {
  Form1->Button1Click(nullptr);
  Form10->Button1Click(nullptr);
  Form2->FileListBox1.SetFileName(path);
  // The transition is looked up by its text, counted from zero because SetItemIndex takes a
  // position in the list.
  Form2->ComboBox1.SetItemIndex(TransitionNumber(Form2->ComboBox1.Items(), transition, TCountFrom::Zero));
  // One unit here comes out as 1000 in the script line that the test expects.
  Form2->SpinEdit1.SetValue(1);
  Form2->Button1Click(nullptr);
}

// The text typed, then placed with its top-left corner at (x, y) on the background.
void InsertText(const std::string& line, const std::string& transition, int x, int y) {
  Form1->Button1Click(nullptr);
  Form10->Button2Click(nullptr);
  Form3->Memo1.ClearLines();
  Form3->Memo1.AddLine(line);
  Form3->ComboBox1.SetItemIndex(TransitionNumber(Form3->ComboBox1.Items(), transition, TCountFrom::Zero));
  Form3->SpinEdit1.SetValue(1);
  Form3->Button2Click(nullptr);
  // The pointer is moved to the same point before the press, as a real mouse would arrive there;
  // the script records this point after the timing, as in "1000,3,4".
  Form7->Image1MouseMove(nullptr, {}, x, y);
  Form7->Image1MouseDown(nullptr, TMouseButton::mbLeft, {}, x, y);
}

// Music or a sound: the chooser's button, the file from the list, OK.
void InsertMedia(void (TForm10::*button)(TObject*), TMediaEventForm& dialog, const std::string& path) {
  // Music and sound differ only in the chooser's button and the dialog it leads to, so both are
  // passed in: Button4Click goes with Form8, Button3Click with Form5.
  Form1->Button1Click(nullptr);
  (Form10->*button)(nullptr);
  dialog.FileListBox1.SetFileName(path);
  dialog.FileListBox1Click(nullptr);  // the user's click on the file fills the name box
  dialog.Button1Click(nullptr);
}

void InsertPause() {
  Form1->Button1Click(nullptr);
  Form10->Button5Click(nullptr);
  Form4->SpinEdit1.SetValue(1);
  Form4->Button1Click(nullptr);
}

void InsertRestoreBackground(const std::string& transition) {
  Form1->Button1Click(nullptr);
  Form10->Button7Click(nullptr);
  Form12->ComboBox1.SetItemIndex(TransitionNumber(Form12->ComboBox1.Items(), transition, TCountFrom::Zero));
  Form12->SpinEdit1.SetValue(1);
  Form12->Button2Click(nullptr);
}

// Row 1 already holds the window opening, so it is edited by a double-click and no row is added.
void EditOpenWindow(TEventList& list, const std::string& transition) {
  Form1->StringGrid1.SetRow(1);
  Form1->StringGrid1DblClick(nullptr);
  Form6->ComboBox1.SetItemIndex(TransitionNumber(Form6->ComboBox1.Items(), transition, TCountFrom::Zero));
  Form6->SpinEdit1.SetValue(1);
  Form6->Button2Click(nullptr);
  // Selecting the empty last row again makes the inserts that follow land after the existing
  // events; left on row 1, they would go in ahead of the opening.
  Form1->StringGrid1.SetRow(list.RowCount() - 1);
}

}  // namespace

TEST(BuildCardPlays, CardOfEveryKindOfEventPlaysToItsEndAndCleansUp) {
  TPrivateFolder tmp{"build-card-plays-"};
  TAuthoringSession session;
  Form1->AppPath = ExtractFilePath(PlayerPath());  // the test build's model.ex_
  Form1->Show();
  TEventList& list = Form1->EventList;

  const std::string first = tmp.Path() + "first.gif";
  WriteWholeFile(first, GifBytes(kW, kH, kFirst, [](int x, int y) { return (x + y) % 4; }));
  const std::string last = tmp.Path() + "last.bmp";
  WriteWholeFile(last, BmpBytes(kW, kH, LastBackground));
  WriteMidiFile(tmp.Path() + "tune.mid", 500);
  WriteWaveFile(tmp.Path() + "ding.wav", 300);

  EditOpenWindow(list, "Slide down");
  InsertBackground(first, "Mosaic");
  InsertText("Hi", "Slide Left ", 3, 4);
  InsertPause();
  InsertMedia(&TForm10::Button4Click, *Form8, tmp.Path() + "tune.mid");
  InsertMedia(&TForm10::Button3Click, *Form5, tmp.Path() + "ding.wav");
  InsertBackground(last, "Open Vertically");
  InsertText("Ho", "Blinds", 2, 2);  // covered by the restored background
  InsertRestoreBackground("Unfold");
  const int textX = 20, textY = 14;
  InsertText("Hey", "Mosaic", textX, textY);
  ASSERT_EQ(list.RowCount(), 12);
  const std::vector<std::string> kinds = {Kind::OpenWindow, Kind::Background, Kind::Text, Kind::Pause,
                                          Kind::Music, Kind::SoundEffect, Kind::Background, Kind::Text,
                                          Kind::RestoreBackground, Kind::Text};
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(list.Cell(TColumn::Kind, row), kinds[row - 1]) << row;
  ASSERT_TRUE(session.BoxTexts() == std::vector<std::string>(3, "Now place the text on the background"))
      << session.BoxTexts().size() << " boxes";
  session.Boxes.clear();

  const std::string cardPath = tmp.Path() + "card.exe";
  session.FileAnswers.push_back(cardPath);
  RunHandler([] { Form1->Button3.Click(); });
  ASSERT_EQ(session.BoxTexts(), std::vector<std::string>{"The card has been successfully created"});

  const std::string card = ReadWholeFile(cardPath);
  const std::string templateBytes = ReadWholeFile(Form1->AppPath + "model.ex_");
  ASSERT_EQ(card.substr(0, templateBytes.size()), templateBytes);
  const std::vector<TCardFile> files = CardFiles(card, templateBytes.size());
  std::vector<std::string> names;
  for (const TCardFile& file : files) names.push_back(file.Name);
  ASSERT_EQ(names, (std::vector<std::string>{"fond2.gif", "Texte3.gif", "Midi5.mid", "Wave6.wav", "fond7.gif",
                                             "Texte8.gif", "Texte10.gif", "script.txt"}));
  EXPECT_EQ(files[2].Bytes, ReadWholeFile(tmp.Path() + "tune.mid"));
  EXPECT_EQ(files[3].Bytes, ReadWholeFile(tmp.Path() + "ding.wav"));
  EXPECT_EQ(files.back().Bytes,
            "40\r\n30\r\ns2: :1000,40,30\r\nt6:fond2.gif:1000\r\na3:Texte3.gif:1000,3,4\r\nWait:1000\r\n"
            "Midi:Midi5.mid\r\nWave:Wave6.wav\r\nt9:fond7.gif:1000\r\na5:Texte8.gif:1000,2,2\r\nt12:%:1000\r\n"
            "a6:Texte10.gif:1000,20,14\r\n");
  // The last text picture: the last background under the text, with the text's glyphs.
  const TGifColours text = GifColours(files[6].Bytes);
  ASSERT_TRUE(std::count(text.Pixels.begin(), text.Pixels.end(), clBlack) > 0) << "the text is written in black";

  const std::string picturePath = tmp.Path() + "final.ppm";
  ::setenv(FinishedPictureVariable, picturePath.c_str(), 1);
  TRunningCard running(cardPath, tmp.Path());
  ::unsetenv(FinishedPictureVariable);
  ASSERT_TRUE(running.WaitForFiles(files)) << "every listed file is extracted with its bytes";
  const std::string folder = running.PrivateFolder();

  ASSERT_TRUE(WaitForFile(picturePath, std::chrono::seconds(40))) << "the card did not finish";
  const TPpm final = ReadPpm(picturePath);
  ASSERT_EQ(final.Width, kW);
  ASSERT_EQ(final.Height, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int tx = x - textX, ty = y - textY;
      const bool onText = tx >= 0 && ty >= 0 && tx < text.Width && ty < text.Height;
      const TColor want = onText ? text.At(tx, ty) : LastBackground(x, y);
      ASSERT_EQ(final.Color(x, y), want) << x << "," << y;
    }

  EXPECT_TRUE(running.StopWith(SIGTERM));
  EXPECT_FALSE(std::filesystem::exists(folder));
}
