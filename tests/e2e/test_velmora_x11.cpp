// The real Velmora on a private X server, driven as a user drives it: a short card is
// composed through its windows (the window opening and a pause), built through Build Card
// with the path typed into the file dialog, and the card runs as the player; the program
// then closes and takes its work folder with it.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/BuildFixtures.h"
#include "support/CardFixtures.h"
#include "support/X11Session.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// Velmora as a process of its own on the X server, with its temporary folder under tmpDir.
class TRunningVelmora {
public:
  TRunningVelmora(const TXvfb& x, const std::string& tmpDir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!entry.starts_with("DISPLAY=") && !entry.starts_with("QT_QPA_PLATFORM=") && !entry.starts_with("TMPDIR="))
        env.push_back(entry);
    }
    env.insert(env.end(), {"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + tmpDir});
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = std::string(VELMORA_BIN_DIR) + "/Velmora";
    char* argv[] = {program.data(), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
  }
  ~TRunningVelmora() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status_, 0);
    }
  }
  TRunningVelmora(const TRunningVelmora&) = delete;
  TRunningVelmora& operator=(const TRunningVelmora&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0 || ended_) return false;
    ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
    return !ended_;
  }
  bool EndedWell() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }

private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

// A window mapped since before was taken; empty when none came in time.
std::string NewWindow(const TXvfb& x, const std::vector<std::string>& before) {
  std::string found;
  WaitFor(
      [&] {
        for (const std::string& window : x.VisibleWindows())
          if (std::find(before.begin(), before.end(), window) == before.end()) found = window;
        return !found.empty();
      },
      10000ms);
  return found;
}

void Click(const TXvfb& x, const std::string& window, int left, int top, int count = 1) {
  x.Run({"xdotool", "mousemove", "--window", window, std::to_string(left), std::to_string(top), "click", "--repeat",
         std::to_string(count), "--delay", "80", "1"});
}

// Clicks in a window and waits for the window that the click opens.
std::string ClickOpening(const TXvfb& x, const std::string& window, int left, int top, int count = 1) {
  const std::vector<std::string> before = x.VisibleWindows();
  Click(x, window, left, top, count);
  return NewWindow(x, before);
}

// The keyboard goes to window, and the window has had a moment to settle.
bool HasFocus(const TXvfb& x, const std::string& window) {
  if (!WaitFor([&] { return x.Run({"xdotool", "getwindowfocus"}) == window + "\n"; }, 10000ms)) return false;
  std::this_thread::sleep_for(300ms);
  return true;
}

bool Gone(const TXvfb& x, const std::string& window) {
  return WaitFor(
      [&] {
        const std::vector<std::string> shown = x.VisibleWindows();
        return std::find(shown.begin(), shown.end(), window) == shown.end();
      },
      5000ms);
}

std::vector<std::string> FoldersIn(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_directory() && entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  return found;
}

}  // namespace

TEST(VelmoraX11, ComposedThroughItsWindowsBuiltAndRun) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(1024, 768);
  TPrivateFolder tmp("velmora-x11-");
  // On X, Qt goes through the session bus library, which keeps a buffer to the end; under
  // the leak checker the programs would end with its exit code.
  WriteWholeFile(tmp.Path() + "leaks.supp", "leak:libdbus-1.so\n");
  setenv("LSAN_OPTIONS", ("suppressions=" + tmp.Path() + "leaks.supp").c_str(), 1);
  TRunningVelmora velmora(x, tmp.Path());
  ASSERT_TRUE(velmora.Started());

  const std::string main = x.FindWindow("Velmora", 15000);
  ASSERT_FALSE(main.empty());
  ASSERT_EQ(FoldersIn(tmp.Path(), "velmora-").size(), 1u) << "the program's work folder";
  // The client area lies below the menu bar; the controls' places are the window's.
  const int menu = x.Geometry(main).Height - 265;
  ASSERT_GT(menu, 0);

  // A double-click on the "Open window" row opens its dialog; its timing goes up to 2.
  const std::string opening = ClickOpening(x, main, 50, menu + 44 + 18 + 9, 2);
  ASSERT_FALSE(opening.empty());
  Click(x, opening, 80 + 113 - 6, 62 + 5);  // the spin box's up arrow
  Click(x, opening, 12 + 42, 102 + 12);     // "Ok"
  ASSERT_TRUE(Gone(x, opening));

  // With the empty last row selected: Insert, the chooser's "Pause", and a pause of 3
  // seconds.
  Click(x, main, 50, menu + 44 + 2 * 18 + 9);
  const std::string chooser = ClickOpening(x, main, 5 + 36, menu + 16 + 12);
  ASSERT_FALSE(chooser.empty());
  const std::string pause = ClickOpening(x, chooser, 5 + 65, 18 + 4 * 26 + 12);
  ASSERT_FALSE(pause.empty());
  Click(x, pause, 72 + 97 - 6, 32 + 5);
  Click(x, pause, 72 + 97 - 6, 32 + 5);
  Click(x, pause, 16 + 36, 76 + 12);  // "&Ok"
  ASSERT_TRUE(Gone(x, pause));

  // Build Card, the card's name typed into the file dialog without its extension.
  const std::string dialog = ClickOpening(x, main, 157 + 36, menu + 16 + 12);
  ASSERT_FALSE(dialog.empty());
  ASSERT_TRUE(HasFocus(x, dialog)) << "keys typed before the dialog has the focus are lost";
  x.Run({"xdotool", "type", "--delay", "20", tmp.Path() + "card"});
  x.Run({"xdotool", "key", "Return"});
  const std::string done = x.FindWindow("Information", 15000);
  ASSERT_FALSE(done.empty()) << "the success message";
  x.Run({"xdotool", "windowfocus", "--sync", done, "key", "Return"});
  ASSERT_TRUE(Gone(x, done));

  const std::string cardPath = tmp.Path() + "card.exe";
  ASSERT_TRUE(FileExists(cardPath));
  struct stat info {};
  ASSERT_EQ(::stat(cardPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  const std::string templateBytes = ReadWholeFile(std::string(VELMORA_BIN_DIR) + "/model.ex_");
  const std::string card = ReadWholeFile(cardPath);
  ASSERT_EQ(card.substr(0, templateBytes.size()), templateBytes);
  const std::vector<TCardFile> files = CardFiles(card, templateBytes.size());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].Name, "script.txt");
  EXPECT_EQ(files[0].Bytes, "0\r\n0\r\ns1: :2000,0,0\r\nWait:3000\r\n");

  // The card runs as the player and extracts its files. Without a background it is 0 by 0
  // pixels, a window that the X server never maps.
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TRunningCard running(cardPath, tmp.Path());
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ASSERT_TRUE(running.WaitForFiles(files));
  const std::string cardFolder = running.PrivateFolder();
  EXPECT_TRUE(running.StopWith(SIGTERM));
  EXPECT_FALSE(fs::exists(cardFolder));

  Click(x, main, 320 + 36, menu + 16 + 12);  // "E&xit"
  EXPECT_TRUE(WaitFor([&] { return !velmora.Running(); }, 10000ms));
  EXPECT_TRUE(velmora.EndedWell());
  EXPECT_TRUE(FoldersIn(tmp.Path(), "velmora-").empty()) << "the work folder goes with the program";
}
