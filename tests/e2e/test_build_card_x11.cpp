// The real Velmora on a private X server, driven as a user drives it: a card is composed
// through its windows (the window opening, a background chosen in the file list, a text
// typed and placed with the mouse, a pause), built through Build Card with the path typed
// into the file dialog, and run: the card's window shows its background with its text.
// The program then closes and takes its work folder with it.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/BuildFixtures.h"
#include "support/CardFixtures.h"
#include "support/GifFiles.h"
#include "support/X11Session.h"
#include "support/Waiting.h"
#include "support/XProgram.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kCardWidth = 160, kCardHeight = 120;
constexpr int kTextX = 40, kTextY = 30;

// Velmora as a process of its own on the X server: its temporary folder under tmpDir, and
// tmpDir as its home, where its file lists start.
std::vector<std::string> VelmoraEnvironment(const std::string& tmpDir) { return {"TMPDIR=" + tmpDir, "HOME=" + tmpDir}; }

// The user at the X server: clicks, keys, and the windows they open.
class TUser {
public:
  explicit TUser(const TXvfb& x) : x_(x) {}

  void Click(const std::string& window, int left, int top, int count = 1) const {
    x_.Run({"xdotool", "mousemove", "--window", window, std::to_string(left), std::to_string(top), "click",
            "--repeat", std::to_string(count), "--delay", "80", "1"});
  }
  void MoveTo(const std::string& window, int left, int top) const {
    x_.Run({"xdotool", "mousemove", "--window", window, std::to_string(left), std::to_string(top)});
  }
  // Clicks and waits for the window that the click opens; empty when none came in time.
  std::string ClickOpening(const std::string& window, int left, int top, int count = 1) const {
    const std::vector<std::string> before = x_.VisibleWindows();
    Click(window, left, top, count);
    std::string found;
    WaitFor(
        [&] {
          for (const std::string& w : x_.VisibleWindows())
            if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
          return !found.empty();
        },
        10000ms);
    return found;
  }
  // A drop-down list's first item after the one it starts on, through its popup.
  void PickInList(const std::string& window, int left, int top) const {
    Click(window, left, top);
    std::this_thread::sleep_for(500ms);
    Keys({"Down", "Return"});
  }
  // Keys typed before a window has the keyboard are lost.
  bool WaitForFocus(const std::string& window) const {
    if (!WaitFor([&] { return x_.Run({"xdotool", "getwindowfocus"}) == window + "\n"; }, 10000ms)) return false;
    std::this_thread::sleep_for(300ms);
    return true;
  }
  void Type(const std::string& text) const { x_.Run({"xdotool", "type", "--delay", "20", text}); }
  void Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "100"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    x_.Run(argv);
  }
  // Answers a message box with its one button.
  bool Acknowledge(const std::string& caption) const {
    const std::string box = x_.FindWindow(caption, 15000);
    if (box.empty()) return false;
    x_.Run({"xdotool", "windowfocus", "--sync", box, "key", "Return"});
    return Gone(box);
  }
  bool Gone(const std::string& window) const {
    return WaitFor(
        [&] {
          const std::vector<std::string> shown = x_.VisibleWindows();
          return std::find(shown.begin(), shown.end(), window) == shown.end();
        },
        5000ms);
  }

private:
  const TXvfb& x_;
};

std::vector<std::string> FoldersIn(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_directory() && entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  return found;
}

std::vector<std::string> ScriptLines(const std::string& script) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < script.size();) {
    const std::size_t end = script.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(script.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

const TCardFile* FileNamed(const std::vector<TCardFile>& files, const std::string& name) {
  const auto it = std::find_if(files.begin(), files.end(), [&](const TCardFile& f) { return f.Name == name; });
  return it == files.end() ? nullptr : &*it;
}

// What the card's window shows at its end: its background, its text picture at (x, y).
std::vector<std::uint32_t> FinalPicture(const TGifColours& background, const TGifColours& text, int x, int y) {
  auto rgb = [](TColor c) { return std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c); };
  std::vector<std::uint32_t> pixels;
  for (int row = 0; row < background.Height; ++row)
    for (int col = 0; col < background.Width; ++col) {
      const int tx = col - x, ty = row - y;
      const bool onText = tx >= 0 && ty >= 0 && tx < text.Width && ty < text.Height;
      pixels.push_back(rgb(onText ? text.At(tx, ty) : background.At(col, row)));
    }
  return pixels;
}

}  // namespace

TEST(BuildCardX11, ComposedThroughTheWindowsBuiltAndRun) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(1024, 768);
  const TUser user(x);
  TPrivateFolder tmp("build-card-x11-");
  WriteWholeFile(tmp.Path() + "back.gif", GifBytes(kCardWidth, kCardHeight, {clRed, clLime},
                                                    [](int col, int) { return col < kCardWidth / 2 ? 0 : 1; }));
  TXProgram velmora(x, {std::string(VELMORA_BIN_DIR) + "/Velmora"}, VelmoraEnvironment(tmp.Path()));

  const std::string main = x.FindWindow("Velmora", 60000);
  ASSERT_FALSE(main.empty());
  ASSERT_EQ(FoldersIn(tmp.Path(), authoring::TForm1::WorkFolderPrefix).size(), 1u) << "the program's work folder";
  // The client area lies below the menu bar; the controls' places are the window's.
  const int menu = x.Geometry(main).Height - 265;
  ASSERT_GT(menu, 0);
  const int row1 = menu + 44 + 18 + 9, row2 = row1 + 18;
  const int buttons = menu + 16 + 12;

  // A double-click on the "Open window" row opens its dialog; its timing goes up to 2.
  const std::string opening = user.ClickOpening(main, 50, row1, 2);
  ASSERT_FALSE(opening.empty());
  user.Click(opening, 80 + 113 - 6, 62 + 5);  // the spin box's up arrow
  user.Click(opening, 12 + 42, 102 + 12);     // "Ok"
  ASSERT_TRUE(user.Gone(opening));

  // Insert before the empty last row: the chooser's "Background Image", the picture from
  // the file list, a transition, "OK".
  user.Click(main, 50, row2);
  std::string chooser = user.ClickOpening(main, 5 + 36, buttons);
  ASSERT_FALSE(chooser.empty());
  const std::string background = user.ClickOpening(chooser, 5 + 65, 18 + 12);
  ASSERT_FALSE(background.empty());
  user.Click(background, 148 + 22, 21 + 8);  // the list's one file
  user.PickInList(background, 376 + 56, 168 + 11);
  user.Click(background, 320 + 84, 224 + 12);
  ASSERT_TRUE(user.Gone(background));

  // The chooser's "Text Message": a text typed, a transition, "OK", then placed with the
  // mouse on the background.
  chooser = user.ClickOpening(main, 5 + 36, buttons);
  ASSERT_FALSE(chooser.empty());
  const std::string text = user.ClickOpening(chooser, 5 + 65, 18 + 26 + 12);
  ASSERT_FALSE(text.empty());
  user.Click(text, 18 + 80, 92 + 60);  // the memo
  ASSERT_TRUE(user.WaitForFocus(text));
  user.Type("Hi");
  user.PickInList(text, 80 + 72, 24 + 11);
  user.Click(text, 304 + 42, 254 + 12);
  ASSERT_TRUE(user.Acknowledge("Information")) << "the invitation to place the text";
  std::string placement;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string& w : x.VisibleWindows())
          if (w != main && x.Geometry(w).Width == kCardWidth && x.Geometry(w).Height == kCardHeight) placement = w;
        return !placement.empty();
      },
      10000ms));
  user.MoveTo(placement, kTextX - 10, kTextY - 10);
  user.MoveTo(placement, kTextX, kTextY);
  user.Click(placement, kTextX, kTextY);
  ASSERT_TRUE(user.Gone(placement));

  // The chooser's "Pause", of one second.
  chooser = user.ClickOpening(main, 5 + 36, buttons);
  ASSERT_FALSE(chooser.empty());
  const std::string pause = user.ClickOpening(chooser, 5 + 65, 18 + 4 * 26 + 12);
  ASSERT_FALSE(pause.empty());
  user.Click(pause, 16 + 36, 76 + 12);  // "&Ok"
  ASSERT_TRUE(user.Gone(pause));

  // Build Card, the card's name typed into the file dialog without its extension.
  const std::string dialog = user.ClickOpening(main, 157 + 36, buttons);
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(user.WaitForFocus(dialog));
  user.Type(tmp.Path() + "card");
  user.Keys({"Return"});
  ASSERT_TRUE(user.Acknowledge("Information")) << "the success message";

  const std::string cardPath = tmp.Path() + "card.exe";
  ASSERT_TRUE(FileExists(cardPath));
  struct stat info {};
  ASSERT_EQ(::stat(cardPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  const std::string templateBytes = ReadWholeFile(std::string(VELMORA_BIN_DIR) + "/model.ex_");
  const std::string card = ReadWholeFile(cardPath);
  ASSERT_EQ(card.substr(0, templateBytes.size()), templateBytes);
  const std::vector<TCardFile> files = CardFiles(card, templateBytes.size());
  const TCardFile* script = FileNamed(files, "script.txt");
  const TCardFile* fond = FileNamed(files, "fond2.gif");
  const TCardFile* texte = FileNamed(files, "Texte3.gif");
  ASSERT_TRUE(script && fond && texte) << files.size() << " files";
  // The transitions are the drop-down lists' second items, whatever their numbers.
  const std::vector<std::string> lines = ScriptLines(script->Bytes);
  ASSERT_EQ(lines.size(), 6u) << script->Bytes;
  EXPECT_EQ(lines[0], "160");
  EXPECT_EQ(lines[1], "120");
  EXPECT_EQ(lines[2], "s1: :2000,160,120");
  EXPECT_TRUE(lines[3].starts_with("t") && lines[3].ends_with(":fond2.gif:1000")) << lines[3];
  EXPECT_TRUE(lines[4].starts_with("a") && lines[4].ends_with(":Texte3.gif:1000,40,30")) << lines[4];
  EXPECT_EQ(lines[5], "Wait:1000");

  // The card runs as the player and ends on its background with its text.
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TRunningCard running(cardPath, tmp.Path());
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ASSERT_TRUE(running.WaitForFiles(files));
  const std::string window = x.FindWindow("Zandrel", 15000);
  ASSERT_FALSE(window.empty());
  const std::vector<std::uint32_t> expected = FinalPicture(GifColours(fond->Bytes), GifColours(texte->Bytes), kTextX, kTextY);
  TXvfb::TShot shot;
  EXPECT_TRUE(WaitFor([&] { return (shot = x.Grab(window)).Pixels == expected; }, 20000ms))
      << "the window is " << shot.Width << " x " << shot.Height;
  const std::string cardFolder = running.PrivateFolder();
  EXPECT_TRUE(running.StopWith(SIGTERM));
  EXPECT_FALSE(fs::exists(cardFolder));

  user.Click(main, 320 + 36, buttons);  // "E&xit"
  EXPECT_TRUE(WaitFor([&] { return !velmora.Running(); }, 10000ms));
  EXPECT_TRUE(velmora.EndedWell());
  EXPECT_TRUE(FoldersIn(tmp.Path(), authoring::TForm1::WorkFolderPrefix).empty()) << "the work folder goes with it";
}
