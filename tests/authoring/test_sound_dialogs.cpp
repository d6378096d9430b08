// The sound effect and music dialogs as the user drives them: the file tried before it
// is chosen (played for real through SDL's disk driver), the row written, the edit by
// double-click. Every case runs for both dialogs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "authoring/Music.h"
#include "authoring/Sound2.h"
#include "authoring/SubMenu.h"
#include "authoring/menu.h"
#include "support/AuthoringSession.h"
#include "support/FolderTree.h"
#include "support/ListClicks.h"
#include "support/MediaFiles.h"

using namespace authoring;
namespace fs = std::filesystem;

namespace {

// Runs the same tests on two media dialogs by way of a table, whose entries supply the dialog, the
// chooser button that leads to it, the expected texts and the function that writes a playable
// file. The fixture points SDL's audio output at a file in its own folder tree before the program
// starts, then opens the dialog through the main window and the chooser and clicks files in its
// list. Rows written by OK are read from Form1's event list. Sound is judged from the raw output
// file, which is complete only after the session has ended.
struct TDialogCase {
  const char* Name;
  // A function and not a form pointer, because the table is filled before any test runs; Form5 and
  // Form8 are read at the time of the call.
  TMediaEventForm* (*Dialog)();
  void (TForm10::*ChooserButton)(TObject*);
  const char* Kind;
  const char* NoFileMessage;
  const char* Extension;
  void (*WriteFile)(const std::string& path, int milliseconds);
};

const TDialogCase kDialogs[] = {
    {"Sound", [] { return static_cast<TMediaEventForm*>(Form5); }, &TForm10::Button3Click, "Sound effect",
     "You must select a sound file.", ".wav", WriteWaveFile},
    {"Music", [] { return static_cast<TMediaEventForm*>(Form8); }, &TForm10::Button4Click, "Music",
     "You must select a midi file.", ".MID", WriteMidiFile},
};

void PrintTo(const TDialogCase& dialog, std::ostream* os) { *os << dialog.Name; }

void PlayFor(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Whether the last samples of a raw signed 16-bit file are silent.
bool EndsSilent(const std::string& rawPath, std::size_t samples) {
  std::ifstream file(rawPath, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file too short to hold that many samples counts as not silent, so a missing or empty output
  // fails the test instead of passing it.
  if (bytes.size() < 2 * samples) return false;
  for (std::size_t i = bytes.size() - 2 * samples; i + 1 < bytes.size(); i += 2) {
    // The low byte comes first. It goes through unsigned char, as a negative char would fill the
    // upper bits with ones. The bytes 0xC0 and 0xFF give 0xFFC0, which is -64 and still counts as
    // silent.
    const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8));
    if (sample > 64 || sample < -64) return false;
  }
  return true;
}

class SoundDialogTest : public ::testing::TestWithParam<TDialogCase> {
protected:
  SoundDialogTest() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    // The program starts only now, with both variables set, because SDL reads them when it opens
    // the audio. As a plain member the session would start before this body runs; hence the
    // optional.
    session.emplace();
    tree.MakeFolder("media");
    first = Media("media/first");
    second = Media("media/Second");
    Form1->Show();
  }
  // The environment outlives the fixture, so the driver is changed again lest later tests in the
  // same process write to a file here.
  ~SoundDialogTest() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

  std::string Media(const std::string& stem) {
    const std::string path = tree.Path(stem + GetParam().Extension);
    // Four seconds outlast the waits in the tests, 300 milliseconds in one and twice 200 in the
    // other, so a play that has ended was stopped and did not simply run out.
    GetParam().WriteFile(path, 4000);
    return path;
  }
  TMediaEventForm& Dialog() { return *GetParam().Dialog(); }
  void OpenForInsertion() {
    Form1->Button1Click(Form1);
    (Form10->*GetParam().ChooserButton)(Form10);
  }
  // A click on the file in the list, as the user makes it.
  void ClickFile(const std::string& path) {
    TFileListBox& files = Dialog().FileListBox1;
    files.SetFileName(path);  // shows its folder
    // The index is read after SetFileName, which makes the file the selected item; the click on
    // that item then sets the dialog's name box and player.
    ClickItem(files, files.ItemIndex());
  }
  bool Playing() { return Dialog().MediaPlayer1.Mode() == TMPModes::mpPlaying; }
  // Ends the program, which closes the audio output: its file is then complete.
  void EndSession() { session.reset(); }

  // The order of the members matters: output is built from tree, and as members are destroyed in
  // reverse, the session ends before the tree does.
  TFolderTree tree;
  std::string output = tree.Path("out.raw");
  std::optional<TAuthoringSession> session;
  std::string first, second;
};

}  // namespace

TEST_P(SoundDialogTest, AFileClickedIsWrittenAsTheRowOfItsKind) {
  OpenForInsertion();
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Dialog().Edit1.Text(), "");
  ClickFile(second);
  EXPECT_EQ(Dialog().Edit1.Text(), ExtractFileName(second));
  EXPECT_EQ(Dialog().MediaPlayer1.FileName, second);
  Dialog().Button1Click(&Dialog());
  // The row receives the whole path, while the name box shows only the file name.
  EXPECT_EQ(Form1->EventList.Row(2), (TEventCells{GetParam().Kind, second, "None", "None"}));
  EXPECT_FALSE(Dialog().Visible());
  EXPECT_TRUE(Form1->Enabled());
}

TEST_P(SoundDialogTest, OkWithAnEmptyNameBoxShowsItsMessageAndKeepsTheDialogOpen) {
  OpenForInsertion();
  Dialog().Button1Click(&Dialog());
  EXPECT_EQ(session->BoxTexts(), std::vector<std::string>{GetParam().NoFileMessage});
  EXPECT_EQ(session->Boxes[0].Caption, "Information");
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Form1->EventList.RowCount(), 3);
}

// The name box can name a file while the list selects none: OK never writes a row
// without a path.
TEST_P(SoundDialogTest, OkWithNoFileSelectedRefusesWhateverTheNameBoxHolds) {
  OpenForInsertion();
  ClickFile(first);
  // Changing the folder clears the list's selection but leaves the name box alone. That gives the
  // state wanted here: OK is pressed once with the old name in the box and once with typed text,
  // and each press brings one message.
  Dialog().DirectoryListBox1.SetDirectory(tree.Path("Alpha"));
  EXPECT_EQ(Dialog().Edit1.Text(), ExtractFileName(first));
  EXPECT_EQ(Dialog().FileListBox1.FileName(), "");
  Dialog().Button1Click(&Dialog());
  Dialog().Edit1.SetText("typed");
  Dialog().Button1Click(&Dialog());
  EXPECT_EQ(session->BoxTexts(), (std::vector<std::string>(2, GetParam().NoFileMessage)));
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Form1->EventList.RowCount(), 3);
}

TEST_P(SoundDialogTest, ATestPlayIsHeardAndGoesOnWhenAnotherFileIsPicked) {
  OpenForInsertion();
  ClickFile(first);
  Dialog().Button3Click(&Dialog());
  EXPECT_TRUE(Playing());
  ClickFile(second);
  EXPECT_TRUE(Playing());
  EXPECT_EQ(Dialog().MediaPlayer1.FileName, second);
  // Gives the player time to write samples; the output is read only after the session has ended.
  PlayFor(300);
  EndSession();
  EXPECT_TRUE(HoldsSound(output));
}

TEST_P(SoundDialogTest, EveryWayOutStopsATestPlay) {
  const struct {
    const char* Name;
    std::function<void(TMediaEventForm&)> Leave;
    // Whether this way closes the dialog. A refused OK stops the play too, but leaves the dialog
    // open and the main window disabled.
    bool Hidden;
  } ways[] = {{"OK", [](TMediaEventForm& d) { d.Button1Click(&d); }, true},
              {"OK refused", [](TMediaEventForm& d) { d.Edit1.SetText(""); d.Button1Click(&d); }, false},
              {"Cancel", [](TMediaEventForm& d) { d.Button2.Click(); }, true},
              {"close box", [](TMediaEventForm& d) { d.CloseRequest(); }, true}};
  std::vector<std::string> outputs;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    // Each test opens the audio output anew, which reads where to write.
    outputs.push_back(tree.Path(std::string(way.Name) + ".raw"));
    ::setenv("SDL_DISKAUDIOFILE", outputs.back().c_str(), 1);
    OpenForInsertion();
    ClickFile(first);
    Dialog().Button3Click(&Dialog());
    ASSERT_TRUE(Playing());
    PlayFor(200);
    way.Leave(Dialog());
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Dialog().Visible(), !way.Hidden);
    EXPECT_EQ(Form1->Enabled(), way.Hidden);
    // The output keeps running after the stop, so silence is recorded behind the sound. EndsSilent
    // looks for it in the last 4096 samples, which are 8192 bytes.
    PlayFor(200);
    // The refused OK left the dialog open; it is cancelled so that the next turn starts from the
    // main window.
    if (!way.Hidden) Dialog().Button2.Click();
  }
  EndSession();
  for (const std::string& raw : outputs) {
    SCOPED_TRACE(raw);
    EXPECT_TRUE(HoldsSound(raw));
    EXPECT_TRUE(EndsSilent(raw, 4096));  // written after the stop
  }
}

TEST_P(SoundDialogTest, ADoubleClickPointsTheListAtTheRowsFileAndKeepsTheNameBox) {
  OpenForInsertion();
  ClickFile(first);
  Dialog().Button1Click(&Dialog());
  // Moves the list away from the row's file and changes the name box, so that the double-click has
  // to bring the first back and is seen to leave the second alone.
  Dialog().DirectoryListBox1.SetDirectory(tree.Root());
  Dialog().Edit1.SetText("earlier");

  Form1->StringGrid1.SetRow(2);
  Form1->StringGrid1.DblClick();
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_FALSE(Form1->Enabled());
  EXPECT_EQ(Dialog().FileListBox1.FileName(), first);
  EXPECT_EQ(Dialog().Edit1.Text(), "earlier");
  ClickFile(second);
  Dialog().Button1Click(&Dialog());
  EXPECT_EQ(Form1->EventList.Row(2), (TEventCells{GetParam().Kind, second, "None", "None"}));
  // The titles, "Open window", the one event and the empty row make 4; an edit that added a row
  // would give 5.
  EXPECT_EQ(Form1->EventList.RowCount(), 4);
}

// A row's file that the list would leave out is shown and selected all the same, so that
// OK writes the row's file again.
TEST_P(SoundDialogTest, ADoubleClickSelectsTheRowsFileWhereverItIs) {
  const std::string extension = GetParam().Extension;
  const std::string unmatched = tree.Path("media/tune" + extension + "i");  // ".MIDi" under "*.MID"
  GetParam().WriteFile(unmatched, 500);
  const struct {
    const char* Name;
    std::string Data;  // the row's cell
    std::string File;  // the file it names
  } cases[] = {
      {"hidden", Media("media/.hidden"), tree.Path("media/.hidden" + extension)},
      {"outside the mask", unmatched, unmatched},
      {"bare name", "first" + extension, first},
  };
  // A bare name is found where the program runs.
  struct TWorkingFolder {
    explicit TWorkingFolder(const std::string& folder) { fs::current_path(folder); }
    ~TWorkingFolder() { fs::current_path(before); }
    // Initialised before the constructor's body changes the folder, so it holds the old one. The
    // destructor goes back there even when an ASSERT leaves the test early.
    const fs::path before = fs::current_path();
  } const working(tree.Path("media"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removes the row of the case before, so that each case has its row at 2.
    Form1->EventList.Reset();
    Form1->EventList.EditMode = false;
    Form1->EventList.EditRow = 2;
    Form1->EventList.PlaceRow({GetParam().Kind, c.Data, "None", "None"});
    Dialog().DirectoryListBox1.SetDirectory(tree.Root());
    Dialog().Edit1.SetText("earlier");
    Form1->StringGrid1.SetRow(2);
    Form1->StringGrid1.DblClick();
    ASSERT_TRUE(Dialog().Visible());
    EXPECT_EQ(fs::path(Dialog().FileListBox1.FileName()), fs::canonical(c.File));
    // Has to stop the test here: an index of -1 would turn into a huge number in the cast below.
    ASSERT_GE(Dialog().FileListBox1.ItemIndex(), 0);
    EXPECT_EQ(Dialog().FileListBox1.Items()[static_cast<std::size_t>(Dialog().FileListBox1.ItemIndex())],
              fs::path(c.File).filename().string());
    Dialog().Button1Click(&Dialog());
    EXPECT_FALSE(Dialog().Visible());
    // For the bare name, OK replaces the cell's file name with the full path.
    EXPECT_EQ(fs::path(Form1->EventList.Cell(TColumn::Data, 2)), fs::canonical(c.File));
  }
  EXPECT_EQ(session->BoxTexts(), std::vector<std::string>{});
}

TEST_P(SoundDialogTest, ADoubleClickOnARowWhoseFileIsGoneOpensNothing) {
  OpenForInsertion();
  ClickFile(first);
  Dialog().Button1Click(&Dialog());
  // The row keeps its path after the file is gone; the double-click must then report that path,
  // open no dialog and leave the main window enabled.
  std::remove(first.c_str());
  Form1->StringGrid1.SetRow(2);
  RunHandler([] { Form1->StringGrid1.DblClick(); });
  EXPECT_EQ(session->BoxTexts(), std::vector<std::string>{"Invalid file name - " + first});
  EXPECT_FALSE(Dialog().Visible());
  EXPECT_TRUE(Form1->Enabled());
}

TEST_P(SoundDialogTest, ANameThatIsNotUtf8IsWrittenAndFoundAgainUnchanged) {
  // A conversion to Unicode text and back could change such a name, so the same bytes are checked
  // in the name box, the row and the list. The play at the end shows that the name still opens the
  // file.
  const std::string odd = Media("media/" + kNotUtf8);
  OpenForInsertion();
  ClickFile(odd);
  EXPECT_EQ(Dialog().Edit1.Text(), ExtractFileName(odd));
  Dialog().Button1Click(&Dialog());
  EXPECT_EQ(Form1->EventList.Cell(TColumn::Data, 2), odd);
  Dialog().DirectoryListBox1.SetDirectory(tree.Root());
  Form1->StringGrid1.SetRow(2);
  Form1->StringGrid1.DblClick();
  EXPECT_EQ(Dialog().FileListBox1.FileName(), odd);
  Dialog().Button3Click(&Dialog());
  EXPECT_TRUE(Playing());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SoundDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.Name); });
