// Build Card through the main window: the progress it shows, the card it writes, and
// every way a build ends without one.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/PictureLimits.h"

#include "authoring/CardWriter.h"
#include "authoring/menu.h"
#include "authoring/progr.h"
#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"
#include "support/BuildFixtures.h"
#include "support/CardFixtures.h"
#include "support/GifFiles.h"

namespace fs = std::filesystem;
using namespace authoring;

namespace {

const std::string kTemplate = "player template\r\nFin textes\r\n";  // "Fin textes" may stand in it
const std::string kSuccess = "The card has been successfully created";
const std::vector<TColor> kFour = {clRed, clLime, clBlue, clYellow};

// Blocks of 8 x 4 pixels step through the four colours both across and down: (8, 0) and (0, 4)
// both give 1, and (24, 4) gives (3 + 1) % 4 = 0. A picture shifted or stretched on either axis
// therefore differs from it.
int Stripes(int x, int y) { return (x / 8 + y / 4) % 4; }

// Subfolders are listed by name but not entered. Being a set, the result does not depend on the
// order in which the file system returns the entries.
std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Each entry of /proc/self/fd is one open descriptor. The count includes the one that the listing
// itself holds, so the number means something only when compared with another result of this
// function.
int OpenDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A private folder plays the program's own directory and also receives the cards. The list is a
// reference to the form's, so rows added here are the rows that the build reads. Declaration order
// matters, as session is constructed before the reference is taken from Form1.
class BuildCardTest : public ::testing::Test {
protected:
  // The build looks for its template, model.ex_, in AppPath. File names are appended to the
  // folder's path directly here, so that path must end with its separator.
  BuildCardTest() {
    Form1->AppPath = folder.Path();
    WriteWholeFile(folder.Path() + "model.ex_", kTemplate);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    WriteWholeFile(folder.Path() + name, bytes);
    return folder.Path() + name;
  }
  // The default 32 x 16 is exactly one full period of the stripes: four blocks across and four
  // down.
  std::string Background(const std::string& name, int width = 32, int height = 16) {
    return Write(name, GifBytes(width, height, kFour, Stripes));
  }

  // Builds with the dialog answered by path.
  void Build(const std::string& path) {
    // The answer must be queued before the call, because BuildCard asks for the file name before
    // it does anything else.
    session.FileAnswers.push_back(path);
    BuildCard(*Form1, progress);
  }

  // The build collects its parts here before joining them: temp.txt for the index, script.txt for
  // the script, and one file for each picture or sound. After a failed build these files show how
  // far it came.
  std::string Work(const std::string& name) const { return Form1->WorkPath + name; }
  std::string CardPath() const { return folder.Path() + "card.exe"; }

  // An earlier file at the card's path, which a failed build must leave as it is.
  void PutEarlierCard() { WriteWholeFile(CardPath(), "earlier card"); }
  // Call PutEarlierCard before the build, or the first comparison has nothing to read. Beyond the
  // old card's bytes this checks that no file beginning with ".card" remains, and that the
  // progress window is hidden and the main window takes input again.
  void ExpectNoNewCard() {
    EXPECT_EQ(ReadWholeFile(CardPath()), "earlier card");
    const std::set<std::string> names = FilesIn(folder.Path());
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.starts_with(".card"); }))
        << "a temporary card was left behind";
    EXPECT_FALSE(Form9->Visible());
    EXPECT_TRUE(Form1->Enabled());
  }

  TAuthoringSession session;
  TPrivateFolder folder{"build-card-test-"};
  TRecordedProgress progress;
  TEventList& list = Form1->EventList;
};

}  // namespace

TEST_F(BuildCardTest, NoNameFromTheDialogDoesNothing) {
  // A null answer queues nothing, which stands for a cancelled dialog, while "" is a dialog closed
  // with an empty name. Both must end alike.
  for (const char* answer : std::initializer_list<const char*>{"", nullptr}) {  // an empty name; cancelled
    SCOPED_TRACE(answer ? "empty name" : "cancelled");
    Form1->SaveDialog1.FileName = CardPath();  // the last build's name is cleared first
    session.FileRequests.clear();
    if (answer) session.FileAnswers.push_back(answer);
    BuildCard(*Form1, progress);
    ASSERT_EQ(session.FileRequests.size(), 1u);
    const TFileDialogRequest& request = session.FileRequests.front();
    EXPECT_EQ(request.Kind, TFileDialogKind::Save);
    EXPECT_EQ(request.FileName, "");
    EXPECT_EQ(request.Filter, "Executable file (*.Exe)|*.exe");
    EXPECT_EQ(request.DefaultExt, "exe");
    EXPECT_TRUE(progress.Values.empty());
    EXPECT_TRUE(session.Boxes.empty());
    EXPECT_FALSE(FileExists(CardPath()));
    // The absence of temp.txt shows that the build stopped before its first work file, not merely
    // before the card.
    EXPECT_FALSE(FileExists(Work("temp.txt")));
  }
}

TEST_F(BuildCardTest, StartingListGivesTheSmallestCard) {
  PutEarlierCard();  // replaced without a question
  Build(folder.Path() + "card");  // the default extension is added

  // A single file, the script, is joined here, so the bar goes from 90 straight to 100. The second
  // 100 is the closing report.
  EXPECT_EQ(progress.Values, (std::vector<int>{0, 10, 20, 66, 90, 100, 100}));
  EXPECT_EQ(progress.BarPositions, progress.Values);
  EXPECT_EQ(progress.Labels,
            (std::vector<std::string>{"\rInitializing...", "\rSaving Open Window ...\rTransition #1", "\rCompacting..."}));
  EXPECT_EQ(progress.Captions, progress.Labels);
  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});
  EXPECT_EQ(session.Boxes.front().Caption, "Information");
  EXPECT_EQ(Form1->SaveDialog1.FileName, CardPath());

  const std::string card = ReadWholeFile(CardPath());
  // The card is the template, the start marker, a name and a length for each file, the end marker,
  // then the bodies. The length 21 is 3 + 3 for the two zero sizes and 15 for the script line. The
  // added 76 bytes are 27 + 12 + 4 + 12 for the index and those 21.
  EXPECT_EQ(card, kTemplate + "Fin du fichier executable\r\nscript.txt\r\n21\r\nFin textes\r\n" +
                      "0\r\n0\r\ns1: :1000,0,0\r\n");
  EXPECT_EQ(card.size(), kTemplate.size() + 76);
  struct stat info {};
  ASSERT_EQ(::stat(CardPath().c_str(), &info), 0);
  // The mask drops the bits for the file's type. The execute bits are needed, as the card is a
  // program to be run.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // An exact listing also proves that no temporary card was left beside the finished one.
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"model.ex_", "card.exe"}));
  EXPECT_TRUE(FilesIn(Form1->WorkPath).empty()) << "the build's files are deleted once joined";
  EXPECT_FALSE(Form9->Visible());
  EXPECT_TRUE(Form1->Enabled());
}

TEST_F(BuildCardTest, WorkedExample) {
  const std::string picture = Write("photo.gif", GifBytes(640, 480, kFour, Stripes));
  // Four bytes and 156 more make a tune of 160 bytes, copied into the card unchanged; its content
  // is not looked at as music.
  const std::string tune = Write("tune.mid", std::string("MThd") + std::string(156, 'm'));
  AppendRow(list, {Kind::Background, picture, "Blinds", "3"});
  const std::vector<TColor> two = {clBlack, clWhite};
  AppendText(list, "Slide Up", "2", 10, 20, TextPicture(12, 6, two, [](int x, int) { return x % 2; }));
  AppendRow(list, {Kind::Pause, "None", "None", "4"});
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  // The starting list has three rows, the last one empty, and the four new ones come before that
  // one. They are therefore rows 2 to 5, and these numbers reappear in the file names and in the
  // transition labels.
  ASSERT_EQ(list.RowCount(), 7);
  // The rows are kept for comparison at the end: the build makes copies under new names, but the
  // list must go on naming the user's own files.
  std::vector<TEventCells> rowsBefore;
  for (int row = 0; row < list.RowCount(); ++row) rowsBefore.push_back(list.Row(row));

  Build(CardPath());

  // Four files share the stretch from 90 to 100: steps of 2.5 give 92.5, 95, 97.5 and 100,
  // expected as 93, 95, 98 and 100. The last 100 is the closing report.
  EXPECT_EQ(progress.Values, (std::vector<int>{0, 10, 20, 40, 45, 50, 60, 70, 80, 90, 93, 95, 98, 100, 100}));
  EXPECT_EQ(progress.Labels, (std::vector<std::string>{
                                 "\rInitializing...", "\rSaving Open Window ...\rTransition #1",
                                 "\rSaving Background...\rTransition #2", "\rSaving Text...\rTransition #3",
                                 "\rSaving pause...\rTransition #4", "\rSaving Midi...\rTransition #5", "\rCompacting..."}));
  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});

  const std::string card = ReadWholeFile(CardPath());
  // The template is checked by itself and the index is read from behind it. The template holds the
  // text of the end marker too, so a search from the card's first byte could stop in the wrong
  // place.
  ASSERT_EQ(card.substr(0, kTemplate.size()), kTemplate);
  const std::vector<TCardFile> files = CardFiles(card, kTemplate.size());
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(CardBytes(kTemplate, files), card) << "the index lists each body's exact length, back to back";
  // Each name carries its row's number, not a running count: the pause in row 4 makes no file, so
  // the names go from Texte3 to Midi5. The script comes last, behind the files it names.
  EXPECT_EQ(files[0].Name, "fond2.gif");
  EXPECT_EQ(files[1].Name, "Texte3.gif");
  EXPECT_EQ(files[2].Name, "Midi5.mid");
  EXPECT_EQ(files[3].Name, "script.txt");
  // The first two lines are the size of the first background, repeated in the opening line.
  // Seconds become milliseconds, so the background's 3 is 3000, the text's 2 is 2000 and the
  // pause's 4 is 4000. The text line ends with its position, 10,20.
  EXPECT_EQ(files[3].Bytes,
            "640\r\n480\r\ns1: :1000,640,480\r\nt5:fond2.gif:3000\r\na2:Texte3.gif:2000,10,20\r\n"
            "Wait:4000\r\nMidi:Midi5.mid\r\n");
  EXPECT_EQ(files[3].Bytes.size(), 101u);
  EXPECT_EQ(files[2].Bytes, ReadWholeFile(tune));

  // The background is compared by colours, since the build may write the GIF anew with other
  // bytes. The tune above is compared byte for byte.
  const TGifColours background = GifColours(files[0].Bytes);
  ASSERT_EQ(background.Width, 640);
  ASSERT_EQ(background.Height, 480);
  // Not each of the 307200 pixels is read. The steps 7 and 5 share no factor with the pattern's
  // periods, 16 down and 32 across, so the samples still reach each position within the pattern.
  for (int y = 0; y < 480; y += 7)
    for (int x = 0; x < 640; x += 5) ASSERT_EQ(background.At(x, y), kFour[Stripes(x, y)]) << x << "," << y;
  // The text's picture hangs on the row's data cell as an object and has no source file. Saving
  // that object gives the bytes the card must hold.
  auto* text = dynamic_cast<TGifFile*>(list.Object(TColumn::Data, 3));
  ASSERT_NE(text, nullptr);
  text->SaveToFile(folder.Path() + "text.gif");
  EXPECT_EQ(files[1].Bytes, ReadWholeFile(folder.Path() + "text.gif"));

  for (int row = 0; row < list.RowCount(); ++row) EXPECT_EQ(list.Row(row), rowsBefore[row]) << row;
  // The copies of the background and the tune are entered in TempFiles and the text picture is
  // not. The work folder is nevertheless empty afterwards, so the deletion after joining does not
  // leave the text picture behind.
  EXPECT_NE(Form1->TempFiles.IndexOf(Work("fond2.gif")), -1);
  EXPECT_NE(Form1->TempFiles.IndexOf(Work("Midi5.mid")), -1);
  EXPECT_EQ(Form1->TempFiles.IndexOf(Work("Texte3.gif")), -1);
  EXPECT_TRUE(FilesIn(Form1->WorkPath).empty());
}

// The script opens with the size of the first background, so that picture is looked for before any
// row is written, even though a pause stands ahead of it. The script is therefore still empty
// while the index already has its start marker.
TEST_F(BuildCardTest, MissingFirstBackgroundStopsBeforeAnyRow) {
  PutEarlierCard();
  const std::string missing = folder.Path() + "gone.gif";
  AppendRow(list, {Kind::Pause, "None", "None", "1"});
  AppendRow(list, {Kind::Background, missing, "Blinds", "1"});
  Build(CardPath());

  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{"The picture '" + missing + "' has not been found."});
  EXPECT_EQ(progress.Values, (std::vector<int>{0, 10}));
  EXPECT_EQ(progress.Labels, std::vector<std::string>{"\rInitializing..."});
  EXPECT_EQ(ReadWholeFile(Work("temp.txt")), "Fin du fichier executable\r\n");
  EXPECT_EQ(ReadWholeFile(Work("script.txt")), "");
  ExpectNoNewCard();
}

// The rows before the failing one are written, the failing one as far as its kind goes
// before its file is looked for.
TEST_F(BuildCardTest, MissingFileAfterABackground) {
  struct Case {
    const char* kind;
    std::string message;
    std::string scriptTail;
    std::string indexTail;
  };
  // A missing background has already written its script line and its name in the index, but not
  // its length, when its file is looked for. "None" as transition and timing gives the two zeros.
  // Music and sound add nothing before their check.
  const std::vector<Case> cases = {
      {Kind::Music, "The midi file", "", ""},
      {Kind::SoundEffect, "The Wav file", "", ""},
      {Kind::Background, "The picture", "t0:fond5.gif:0\r\n", "fond5.gif\r\n"},
  };
  const std::string background = Background("back.gif");
  const std::string sound = Write("ding.wav", "RIFF sound");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The list starts afresh for each case, so that the rows are again numbered from 2 and the
    // expected names fond2, Wave4 and fond5 hold in each pass.
    list.Clear();
    session.Boxes.clear();
    PutEarlierCard();
    AppendRow(list, {Kind::Background, background, "Scroll Down", "1"});
    AppendRow(list, {Kind::Pause, "None", "None", "2"});
    AppendRow(list, {Kind::SoundEffect, sound, "None", "None"});
    const std::string missing = folder.Path() + "missing.file";
    AppendRow(list, {c.kind, missing, "None", "None"});
    Build(CardPath());

    EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{c.message + " '" + missing + "' has not been found."});
    EXPECT_EQ(ReadWholeFile(Work("script.txt")),
              "32\r\n16\r\ns1: :1000,32,16\r\nt1:fond2.gif:1000\r\nWait:2000\r\nWave:Wave4.wav\r\n" + c.scriptTail);
    // The GIF's length depends on how the build encodes it, so it is taken from the work file. The
    // sound is copied as it is, and its length, 10, can be written out.
    const std::string gif = ReadWholeFile(Work("fond2.gif"));
    EXPECT_EQ(ReadWholeFile(Work("temp.txt")), "Fin du fichier executable\r\nfond2.gif\r\n" +
                                                   std::to_string(gif.size()) + "\r\nWave4.wav\r\n10\r\n" + c.indexTail);
    EXPECT_EQ(ReadWholeFile(Work("Wave4.wav")), "RIFF sound");
    ExpectNoNewCard();
  }
}

// Copies are named after their rows, 3 and 5, so one source used twice cannot collide with itself.
// Without a background the sizes in the script stay 0.
TEST_F(BuildCardTest, TwoRowsNamingOneMidiFileGiveTwoCopies) {
  const std::string tune = Write("tune.mid", "MThd tune");
  AppendRow(list, {Kind::Pause, "None", "None", "1"});
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  AppendRow(list, {Kind::Pause, "None", "None", "1"});
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  Build(CardPath());

  const std::vector<TCardFile> files = CardFiles(ReadWholeFile(CardPath()), kTemplate.size());
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].Name, "Midi3.mid");
  EXPECT_EQ(files[1].Name, "Midi5.mid");
  EXPECT_EQ(files[0].Bytes, "MThd tune");
  EXPECT_EQ(files[1].Bytes, "MThd tune");
  EXPECT_EQ(files[2].Bytes, "0\r\n0\r\ns1: :1000,0,0\r\nWait:1000\r\nMidi:Midi3.mid\r\nWait:1000\r\nMidi:Midi5.mid\r\n");
}

// The last letter decides between GIF and bitmap in either case. Whatever the source, the card
// gets a GIF with the same colours, and its number is the row's, hence i + 2.
TEST_F(BuildCardTest, BackgroundsTakeTheRoadOfTheirNamesLastLetter) {
  const std::vector<std::pair<std::string, std::string>> pictures = {
      {"a.gif", GifBytes(32, 16, kFour, Stripes)},
      {"B.GIF", GifBytes(32, 16, kFour, Stripes)},
      {"c.bmp", BmpBytes(32, 16, [](int x, int y) { return kFour[Stripes(x, y)]; })},
  };
  for (const auto& [name, bytes] : pictures) AppendRow(list, {Kind::Background, Write(name, bytes), "Zoom", "1"});
  Build(CardPath());

  ASSERT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});
  const std::vector<TCardFile> files = CardFiles(ReadWholeFile(CardPath()), kTemplate.size());
  ASSERT_EQ(files.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(pictures[i].first);
    EXPECT_EQ(files[i].Name, "fond" + std::to_string(i + 2) + ".gif");
    const TGifColours gif = GifColours(files[i].Bytes);
    ASSERT_EQ(gif.Width, 32);
    ASSERT_EQ(gif.Height, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) ASSERT_EQ(gif.At(x, y), kFour[Stripes(x, y)]) << x << "," << y;
  }
}

TEST_F(BuildCardTest, TrueColourBitmapIsReducedToAPalette) {
  // 64 x 64 pixels, each of its own colour.
  auto colour = [](int x, int y) { return RGB(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 128); };
  AppendRow(list, {Kind::Background, Write("photo.bmp", BmpBytes(64, 64, colour)), "Zoom", "1"});
  Build(CardPath());

  ASSERT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});
  const std::vector<TCardFile> files = CardFiles(ReadWholeFile(CardPath()), kTemplate.size());
  ASSERT_EQ(files.size(), 2u);
  const TGifColours gif = GifColours(files[0].Bytes);
  EXPECT_EQ(gif.TableEntries, 256);
  ASSERT_EQ(gif.Width, 64);
  ASSERT_EQ(gif.Height, 64);
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const TColor want = colour(x, y), got = gif.At(x, y);
      // The largest error of a single channel is kept, not an average, so one badly matched pixel
      // is enough to fail the test.
      worst = std::max({worst, std::abs(GetRValue(want) - GetRValue(got)), std::abs(GetGValue(want) - GetGValue(got)),
                        std::abs(GetBValue(want) - GetBValue(got))});
    }
  // An even division of 4096 colours among 256 entries gives each a block of 4 x 4 pixels, in
  // which a channel varies by 12. A limit of 16 leaves the reducer some freedom but catches a
  // pixel sent to a distant entry.
  EXPECT_LE(worst, 16) << "each pixel near its own colour";
}

// The card may not replace what the build reads, however the path is spelt; nothing is
// written then.
TEST_F(BuildCardTest, CardPathsThatTheBuildReadsAreRefused) {
  const std::string background = Background("back.gif");
  const std::string tune = Write("tune.mid", "MThd tune");
  const std::string sound = Write("ding.wav", "RIFF sound");
  AppendRow(list, {Kind::Background, background, "Zoom", "1"});
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  AppendRow(list, {Kind::SoundEffect, sound, "None", "None"});
  // The link has another name and the ending .exe but leads to the target, so comparing paths as
  // text would miss it.
  auto link = [&](const std::string& name, const std::string& target) {
    fs::create_symlink(target, folder.Path() + name);
    return folder.Path() + name;
  };
  // One entry for each kind of file that the build reads: the template, the running program, a
  // background, a tune and a sound. The background is reached through "./", the others through
  // links.
  const std::vector<std::pair<std::string, std::string>> targets = {
      {link("template.exe", folder.Path() + "model.ex_"), folder.Path() + "model.ex_"},
      {link("program.exe", ExeName()), ExeName()},
      {folder.Path() + "./back.gif", background},
      {link("tune.exe", tune), tune},
      {link("sound.exe", sound), sound},
  };
  for (const auto& [path, target] : targets) {
    SCOPED_TRACE(path);
    session.Boxes.clear();
    const std::string before = ReadWholeFile(target);
    Build(path);
    // The message repeats the path as the user gave it, not the file behind it.
    EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{"The card cannot replace '" + path + "': the build reads that file."});
    EXPECT_EQ(ReadWholeFile(target), before);
    EXPECT_TRUE(progress.Values.empty());
    EXPECT_FALSE(FileExists(Work("temp.txt")));
  }
  // The refused build has not put a file in the link's place either; reading through the link
  // alone would not show that.
  EXPECT_TRUE(fs::is_symlink(folder.Path() + "program.exe"));

  session.Boxes.clear();
  // The work folder is refused as a whole, even for a name that the build does not use, since it
  // makes and deletes its own files there.
  Build(Form1->WorkPath + "card.exe");
  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{"The card cannot be written into the program's work folder."});
  EXPECT_TRUE(FilesIn(Form1->WorkPath).empty());
}

// Inputs that a card cannot carry end the build with a message naming them, and leave
// no card.
TEST_F(BuildCardTest, InputsThatACardCannotCarryAreRefused) {
  // Colours whose table bytes spell the end marker, in order of first appearance.
  std::vector<TColor> spelling(16, clBlack);
  // A GIF's colour table stores red, green and blue in turn, so these three entries give the nine
  // bytes "Fin texte". They must remain the first three entries in this order, which the pattern x
  // % 4 ensures by meeting them from left to right.
  spelling[0] = RGB('F', 'i', 'n');
  spelling[1] = RGB(' ', 't', 'e');
  spelling[2] = RGB('x', 't', 'e');
  auto spelt = [](int x, int) { return x % 4; };
  const std::string tuneWithMarker = Write("marked.mid", "MThd Fin du fichier executable");
  const std::string soundWithMarker = Write("marked.wav", "RIFF Fin textes");
  // A bitmap stores blue first, so the source does not spell the marker itself. It appears in the
  // GIF made from it, which is why the build has to look at the converted picture.
  const std::string spellingPicture = Write("spelt.bmp", BmpBytes(8, 2, [&](int x, int y) { return spelling[spelt(x, y)]; }));
  // 65536 is one more than the 16-bit size fields of a GIF can hold. The other side is a single
  // pixel, to keep the file small while each dimension is tried by itself.
  const std::string wide = Write("wide.bmp", BmpBytes(65536, 1, [](int, int) { return clRed; }));
  const std::string high = Write("high.bmp", BmpBytes(1, 65536, [](int, int) { return clRed; }));
  const std::string background = Background("back.gif");
  const std::string marker = "', by which a card finds what it carries; it cannot go into a card.";

  struct Case {
    const char* name;
    std::function<void()> compose;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"music holding the start marker", [&] { AppendRow(list, {Kind::Music, tuneWithMarker, "None", "None"}); },
       "The midi file '" + tuneWithMarker + "' holds the text 'Fin du fichier executable" + marker},
      {"sound holding the end marker", [&] { AppendRow(list, {Kind::SoundEffect, soundWithMarker, "None", "None"}); },
       "The Wav file '" + soundWithMarker + "' holds the text 'Fin texte" + marker},
      {"background whose GIF holds the end marker",
       [&] { AppendRow(list, {Kind::Background, spellingPicture, "Zoom", "1"}); },
       "The picture '" + spellingPicture + "' holds the text 'Fin texte" + marker},
      {"text picture holding the end marker",
       [&] {
         // The background in row 2 is one that a card can carry, so the build gets past it and the
         // refusal names row 3, the text.
         AppendRow(list, {Kind::Background, background, "Zoom", "1"});
         AppendText(list, "Blinds", "1", 0, 0, TextPicture(8, 2, spelling, spelt));
       },
       "The text picture of row 3 holds the text 'Fin texte" + marker},
      {"picture too wide", [&] { AppendRow(list, {Kind::Background, wide, "Zoom", "1"}); },
       "The picture '" + wide + "' is too large for a card: " + PictureSizeMessage(65536, 1) + "."},
      {"picture too high", [&] { AppendRow(list, {Kind::Background, high, "Zoom", "1"}); },
       "The picture '" + high + "' is too large for a card: " + PictureSizeMessage(1, 65536) + "."},
      {"text without its picture",
       [&] {
         AppendRow(list, {Kind::Background, background, "Zoom", "1"});
         AppendRow(list, {Kind::Pause, "None", "None", "1"});
         // A null picture is a text row with its position but nothing to show. Two rows precede
         // it, so the message names row 4.
         AppendText(list, "Blinds", "1", 0, 0, nullptr);
       },
       "The text of row 4 has no text picture."},
      {"text without anything", [&] { AppendRow(list, {Kind::Text, "Hello\r", "Blinds", "1"}); },
       "The text of row 2 has no text picture."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    session.Boxes.clear();
    // The earlier card is put back for each case, so that its survival is proved for that case and
    // not carried over from the one before.
    PutEarlierCard();
    c.compose();
    Build(CardPath());
    EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{c.message});
    ExpectNoNewCard();
  }
}

TEST_F(BuildCardTest, MainWindowTakesNoInputWhileABuildRuns) {
  AppendRow(list, {Kind::Background, Background("back.gif"), "Zoom", "1"});
  std::vector<bool> enabled, shown;
  // The callback runs in the middle of the build, at each change of label, and records the state
  // of both windows at that moment.
  progress.OnLabel = [&] {
    enabled.push_back(Form1->Enabled());
    shown.push_back(Form9->Visible());
    // An answer is queued for the second build, so that one which did start would get a file name
    // and be able to write second.exe. Were the queue empty, it would end as cancelled and the
    // test would miss it.
    session.FileAnswers.push_back(folder.Path() + "second.exe");
    // Calling the handler directly gets past the disabled window, so the test shows that the
    // handler itself refuses to start while a build runs.
    Form1->Button3Click(nullptr);  // a second build inside the first
  };
  Build(CardPath());

  // The vectors have one entry for each label, so this also proves that the callback ran each time
  // and that no moment was missed.
  EXPECT_EQ(enabled, std::vector<bool>(progress.Labels.size(), false));
  EXPECT_EQ(shown, std::vector<bool>(progress.Labels.size(), true));
  // One request means that the inner call stopped before it even asked for a file name.
  EXPECT_EQ(session.FileRequests.size(), 1u);
  EXPECT_FALSE(FileExists(folder.Path() + "second.exe"));
  EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});
  EXPECT_TRUE(Form1->Enabled());
}

// An input/output error escapes to the default error box, with the progress window
// hidden, every file closed and no card: never a card made from an older copy.
TEST_F(BuildCardTest, InputOutputErrorEndsTheBuild) {
  const std::string tune = Write("tune.mid", "MThd new tune");
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"template missing", [&] { DeleteFile(folder.Path() + "model.ex_"); }, "File not found"},
      {"copy cannot be written",
       [&] {
         // The first case deleted the template, so it is restored here; otherwise this case would
         // end with the first one's error.
         WriteWholeFile(folder.Path() + "model.ex_", kTemplate);
         DeleteFile(Work("Midi2.mid"));
         // A folder cannot be opened for writing as a file, whatever rights the tests run with, so
         // the failure does not depend on the user's permissions.
         fs::create_directory(Work("Midi2.mid"));  // where the copy of the tune goes
       },
       "File access denied"},
  };
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  Build(CardPath());  // the first build opens what the program keeps open from then on
  ASSERT_EQ(session.BoxTexts(), std::vector<std::string>{kSuccess});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Boxes.clear();
    PutEarlierCard();
    c.spoil();
    // The count is taken after the case has been prepared and just before the build, so an equal
    // count afterwards means that the failed build closed each file it opened.
    const int descriptors = OpenDescriptors();
    session.FileAnswers.push_back(CardPath());
    // The click goes through the button and RunHandler instead of BuildCard, because the error has
    // to leave the handler and end in the default error box, which is then found among the
    // session's boxes.
    RunHandler([] { Form1->Button3.Click(); });
    ASSERT_EQ(session.Boxes.size(), 1u);
    EXPECT_EQ(session.Boxes[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(session.Boxes[0].Text, c.error);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    ExpectNoNewCard();
  }
}

// The player reads a length line as a 32-bit signed number: a music or sound file of
// 2^31 bytes or more is refused before the build writes anything. The files are sparse.
TEST_F(BuildCardTest, AFileTooLongForTheCardIndexIsRefusedBeforeAnythingIsWritten) {
  const std::uintmax_t bound = std::uintmax_t{1} << 31;
  const std::string missing = folder.Path() + "gone.gif";
  struct Case {
    const char* kind;
    std::uintmax_t length;
    std::string message;  // after the path
  };
  const std::string tail = "' is too large for a card: it holds ";
  const std::string limit = " bytes, and a card carries files of at most 2147483647 bytes.";
  const std::vector<Case> cases = {
      {Kind::Music, bound, "The midi file '%" + tail + "2147483648" + limit},
      {Kind::SoundEffect, bound + 5, "The Wav file '%" + tail + "2147483653" + limit},
      // One byte less goes into the build, which stops at its missing background.
      {Kind::Music, bound - 1, "The picture '" + missing + "' has not been found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " of " + std::to_string(c.length) + " bytes");
    list.Clear();
    session.Boxes.clear();
    progress.Values.clear();
    PutEarlierCard();
    DeleteFile(Work("temp.txt"));
    const std::string media = folder.Path() + "large.media";
    fs::resize_file(Write("large.media", ""), c.length);
    AppendRow(list, {Kind::Pause, "None", "None", "1"});
    AppendRow(list, {c.kind, media, "None", "None"});
    AppendRow(list, {Kind::Background, missing, "Blinds", "1"});
    Build(CardPath());

    std::string message = c.message;
    if (const std::size_t at = message.find('%'); at != std::string::npos) message.replace(at, 1, media);
    EXPECT_EQ(session.BoxTexts(), std::vector<std::string>{message});
    const bool refused = c.length >= bound;
    EXPECT_EQ(progress.Values.empty(), refused);
    EXPECT_EQ(FileExists(Work("temp.txt")), !refused);
    EXPECT_FALSE(FileExists(Work("Midi2.mid")));
    ExpectNoNewCard();
    DeleteFile(media);
  }
}

// SIGTERM, SIGINT or SIGHUP while a build runs: the build gives up at its next step, with
// the card at the path untouched, no temporary card, and the windows as they were.
TEST_F(BuildCardTest, APendingTerminationEndsTheBuildAtItsNextStep) {
  const std::string tune = Write("tune.mid", "MThd tune");
  AppendRow(list, {Kind::Background, Background("back.gif", 32, 64), "Zoom", "1"});
  AppendRow(list, {Kind::Music, tune, "None", "None"});
  struct Case {
    const char* name;
    std::string label;  // the termination comes when this label is shown; empty: while a picture is decoded
  };
  const std::vector<Case> cases = {
      {"while the first picture is decoded", ""},
      {"at a row", "\rSaving Midi...\rTransition #3"},
      {"while the card is joined", "\rCompacting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.Boxes.clear();
    progress.Labels.clear();
    PutEarlierCard();
    int decodedRows = 0;
    AppHooks::InstallProcessMessages([&] {
      if (++decodedRows == 3 && c.label.empty()) AppHooks::RequestTermination();
    });
    progress.OnLabel = [&] {
      if (!c.label.empty() && progress.Labels.back() == c.label) AppHooks::RequestTermination();
    };
    session.FileAnswers.push_back(CardPath());
    EXPECT_THROW(BuildCard(*Form1, progress), EAbort);
    AppHooks::ClearTerminationRequest();
    AppHooks::InstallProcessMessages(nullptr);
    progress.OnLabel = nullptr;
    EXPECT_EQ(decodedRows, c.label.empty() ? 3 : 2 * 64);  // a decoding given up stops at its row
    if (!c.label.empty()) {
      EXPECT_EQ(progress.Labels.back(), c.label);  // nothing after it
    }
    EXPECT_TRUE(session.Boxes.empty());
    ExpectNoNewCard();
  }
}
