// Velmora's windows under a real window manager (openbox) and on a bare X server: every
// window that the main window opens stays above it while the main window takes no input,
// wears the border that its table gives, opens where its opener stood, and takes the
// keyboard; the help window can be closed from inside.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/GifFiles.h"
#include "support/MediaFiles.h"
#include "support/Waiting.h"
#include "support/X11Session.h"
#include "support/XProgram.h"

namespace {

using namespace std::chrono_literals;

constexpr int kClientHeight = 265;
constexpr int kBackWidth = 200, kBackHeight = 150;

// The hooked Velmora (beside this test) on the private X server, with rows in its list.
std::unique_ptr<TXProgram> StartVelmora(const TXvfb& x, const std::string& home, const std::vector<std::string>& rows) {
  const std::string exe = ExeName();
  std::vector<std::string> argv = {exe.substr(0, exe.rfind('/') + 1) + "velmora_hooked", home};
  argv.insert(argv.end(), rows.begin(), rows.end());
  return std::make_unique<TXProgram>(x, argv, std::vector<std::string>{"HOME=" + home});
}

// The user at the X server, and what the window manager makes of the windows.
class TDesk {
public:
  explicit TDesk(const TXvfb& x) : x_(x) {}
  // Whose windows count: a window manager maps windows of its own too.
  pid_t Program = -1;

  std::vector<std::string> Windows() const {
    std::string found;
    try {
      found = x_.Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(Program)});
    } catch (const std::runtime_error&) {
      return {};  // none
    }
    return Lines(found);
  }

  void Click(const std::string& window, int left, int top, int count = 1) const {
    x_.Run({"xdotool", "mousemove", "--window", window, std::to_string(left), std::to_string(top), "click",
            "--repeat", std::to_string(count), "--delay", "80", "1"});
  }
  void ClickAt(int left, int top) const {
    x_.Run({"xdotool", "mousemove", std::to_string(left), std::to_string(top), "click", "1"});
  }
  void Keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "120"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    x_.Run(argv);
  }
  void Type(const std::string& text) const { x_.Run({"xdotool", "type", "--delay", "20", text}); }

  // The window that the action opens; empty when none came in time.
  std::string Opening(const std::function<void()>& action) const {
    const std::vector<std::string> before = Windows();
    action();
    std::string found;
    WaitFor(
        [&] {
          for (const std::string& w : Windows())
            if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
          return !found.empty();
        },
        10000ms);
    return found;
  }
  // The window with the keyboard, with its newline; empty while none has it.
  std::string Focus() const {
    try {
      return x_.Run({"xdotool", "getwindowfocus"});
    } catch (const std::runtime_error&) {
      return {};
    }
  }
  bool Shown(const std::string& window) const {
    const std::vector<std::string> shown = Windows();
    return std::find(shown.begin(), shown.end(), window) != shown.end();
  }
  bool Gone(const std::string& window) const {
    return WaitFor([&] { return !Shown(window); }, 5000ms);
  }
  bool Above(const std::string& upper, const std::string& lower) const {
    const std::vector<std::string> stack = x_.Stacking();
    const auto u = std::find(stack.begin(), stack.end(), upper), l = std::find(stack.begin(), stack.end(), lower);
    return u != stack.end() && l != stack.end() && u > l;
  }
  bool BecomesActive(const std::string& window) const {
    return WaitFor([&] { return x_.ActiveWindow() == window; }, 5000ms);
  }
  // The frame's top-left corner, where the window manager drew it.
  std::pair<int, int> FrameAt(const std::string& window) const {
    const TXvfb::TGeometry client = x_.ClientGeometry(window);
    const TXvfb::TExtents frame = x_.FrameExtents(window);
    return {client.Left - frame.Left, client.Top - frame.Top};
  }
  // The close box of openbox's title bar, at the frame's top right.
  void ClickCloseBox(const std::string& window) const {
    const TXvfb::TGeometry client = x_.ClientGeometry(window);
    const TXvfb::TExtents frame = x_.FrameExtents(window);
    ClickAt(client.Left + client.Width + frame.Right - 11, client.Top - frame.Top + 10);
  }
  std::string TransientFor(const std::string& window) const {
    const std::string text = x_.Property(window, "WM_TRANSIENT_FOR");
    const std::size_t at = text.find("0x");
    return at == std::string::npos ? std::string() : std::to_string(std::stoul(text.substr(at), nullptr, 16));
  }

  // The screen as it stands, and the window alone, beside the test programs. The screen is
  // the root's picture with each of the program's windows drawn over it from the bottom
  // up: Xvfb leaves a tool window (saved under) out of the root's picture.
  void KeepShots(const std::string& window, const std::string& name) const {
    TXvfb::TShot screen = x_.Grab("root");
    const std::vector<std::string> mine = Windows();
    std::vector<std::string> order;
    try {
      order = x_.Stacking();
    } catch (const std::runtime_error&) {
      // no window manager: the program's windows in the order the server lists them
    }
    if (order.empty()) order = mine;
    for (const std::string& w : order) {
      if (std::find(mine.begin(), mine.end(), w) == mine.end()) continue;
      const TXvfb::TGeometry at = x_.ClientGeometry(w);
      const TXvfb::TShot shot = x_.Grab(w);
      for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
          if (at.Left + x >= 0 && at.Left + x < screen.Width && at.Top + y >= 0 && at.Top + y < screen.Height)
            screen.Pixels[static_cast<std::size_t>((at.Top + y) * screen.Width + at.Left + x)] = shot.At(x, y);
    }
    KeepShot(screen, name + "-screen.ppm");
    KeepShot(x_.Grab(window), name + ".ppm");
  }

private:
  const TXvfb& x_;
};

// The border that a window's table gives it.
struct TBorder {
  bool CloseBox, Minimize, Maximize, Resizable;
};

// What the window asks of the window manager (the Motif functions and decorations Qt sets
// from the window's flags) and what the window manager allows it (_NET_WM_ALLOWED_ACTIONS).
// openbox never withdraws the close and minimise actions of a window with a title bar
// (it ignores those Motif bits by design), so those are checked in the hints alone.
void ExpectBorder(const TXvfb& x, const std::string& window, const TBorder& border, const std::string& name) {
  const std::string motif = x.Property(window, "_MOTIF_WM_HINTS");
  ASSERT_FALSE(motif.empty()) << name;
  std::vector<unsigned long> fields;
  for (std::size_t at = motif.find("0x"); at != std::string::npos; at = motif.find("0x", at + 2))
    fields.push_back(std::stoul(motif.substr(at), nullptr, 16));
  ASSERT_EQ(fields.size(), 5u) << name << ": " << motif;
  constexpr unsigned long funcMinimize = 0x08, funcMaximize = 0x10, funcClose = 0x20;
  constexpr unsigned long decorMinimize = 0x20, decorMaximize = 0x40;
  const bool functions = fields[0] & 1, decorations = fields[0] & 2;
  ASSERT_TRUE(functions) << name << ": " << motif;
  EXPECT_EQ((fields[1] & funcClose) != 0, border.CloseBox) << name << ": " << motif;
  EXPECT_EQ((fields[1] & funcMinimize) != 0, border.Minimize) << name << ": " << motif;
  EXPECT_EQ((fields[1] & funcMaximize) != 0, border.Maximize) << name << ": " << motif;
  if (decorations) {
    EXPECT_EQ((fields[2] & decorMinimize) != 0, border.Minimize) << name << ": " << motif;
    EXPECT_EQ((fields[2] & decorMaximize) != 0, border.Maximize) << name << ": " << motif;
  }
  const std::string allowed = x.Property(window, "_NET_WM_ALLOWED_ACTIONS");
  EXPECT_EQ(allowed.find("_NET_WM_ACTION_MAXIMIZE") != std::string::npos, border.Maximize) << name << ": " << allowed;
  EXPECT_EQ(allowed.find("_NET_WM_ACTION_RESIZE") != std::string::npos, border.Resizable) << name << ": " << allowed;
}

std::string Row(const std::string& kind, const std::string& data, const std::string& transition,
                const std::string& timing) {
  return kind + "|" + data + "|" + transition + "|" + timing;
}

// The main window's client coordinates of a row's middle and of the buttons.
struct TMainLayout {
  int Menu;
  int RowY(int row) const { return Menu + 44 + 18 * row + 9; }
  int ButtonsY() const { return Menu + 16 + 12; }
};

struct TSession {
  TXvfb X;
  TDesk Desk;
  TPrivateFolder Home;
  std::string Back, Wave, Midi;
  std::unique_ptr<TXProgram> Velmora;
  std::string Main;
  TMainLayout Layout{};

  explicit TSession(TWindowManager manager)
      : X(1024, 768, manager), Desk(X), Home("wm-x11-"), Back(Home.Path() + "back.gif"), Wave(Home.Path() + "a.wav"),
        Midi(Home.Path() + "a.mid") {
    WriteWholeFile(Back, GifBytes(kBackWidth, kBackHeight, {clRed, clLime}, [](int c, int) { return c < 100 ? 0 : 1; }));
    WriteWaveFile(Wave, 100);
    WriteMidiFile(Midi, 100);
    Velmora = StartVelmora(
        X, Home.Path(),
        std::vector<std::string>{Row("Background", Back, "Scroll Down", "1"), Row("Text", "Hi\r", "Slide Down", "1"),
                                 Row("Sound effect", Wave, "None", "None"), Row("Music", Midi, "None", "None"),
                                 Row("Restore Background", "", "Scroll Down", "1")});
    Desk.Program = Velmora->Pid();
    Main = X.FindWindow("Velmora", 60000);
    if (Main.empty()) throw std::runtime_error("no main window");
    Layout.Menu = X.ClientGeometry(Main).Height - kClientHeight;
  }

  std::string OpenChooser() const { return Desk.Opening([&] { Desk.Click(Main, 5 + 36, Layout.ButtonsY()); }); }
  // A dialog through a button of the chooser, counted from the top.
  std::string OpenFromChooser(int button) const {
    const std::string chooser = OpenChooser();
    if (chooser.empty()) return {};
    return Desk.Opening([&] { Desk.Click(chooser, 5 + 65, 18 + button * 26 + 12); });
  }
  std::string OpenRow(int row) const { return Desk.Opening([&] { Desk.Click(Main, 50, Layout.RowY(row), 2); }); }

  // The window stays above the main window, also after clicks on the main window's
  // "E&xit" and on its close box, which the main window, taking no input, refuses.
  void ExpectStaysAboveMain(const std::string& window, const std::string& name) {
    EXPECT_EQ(Desk.TransientFor(window), Main) << name;
    EXPECT_TRUE(Desk.Above(window, Main)) << name;
    Desk.Click(Main, 320 + 36, Layout.ButtonsY());
    Desk.ClickCloseBox(Main);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(Desk.Above(window, Main)) << name << " after clicks on the main window";
    EXPECT_TRUE(Desk.Shown(window) && Desk.Shown(Main)) << name;
    EXPECT_TRUE(Desk.BecomesActive(window)) << name << " keeps the keyboard";
    EXPECT_TRUE(Velmora->Running()) << name;
  }

  // A window without a minimise box, minimised all the same through the window manager,
  // comes back with the main window: nothing else could bring them back.
  void ExpectComesBackWhenMinimized(const std::string& window) const {
    X.Run({"xdotool", "windowminimize", window});
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(WaitFor([&] { return Desk.Shown(window) && Desk.Shown(Main); }, 3000ms));
    EXPECT_TRUE(Desk.Above(window, Main));
    EXPECT_TRUE(WaitFor([&] { return X.Property(window, "WM_STATE").find("Normal") != std::string::npos; }, 3000ms));
  }
};

const TBorder kDialogBorder{.CloseBox = true, .Minimize = false, .Maximize = false, .Resizable = false};
const TBorder kToolBorder{.CloseBox = false, .Minimize = false, .Maximize = false, .Resizable = false};

}  // namespace

void PrintTo(TWindowManager manager, std::ostream* os) { *os << (manager == TWindowManager::Openbox ? "openbox" : "bare"); }

namespace {

bool Available(TWindowManager manager) {
  return TXvfb::Installed(manager) && std::system("command -v xwininfo xprop xdotool >/dev/null 2>&1") == 0;
}

}  // namespace

namespace {

// Each window that the main window opens: how the user opens it, and the border of its
// table.
struct TDialogCase {
  const char* Name;
  std::function<std::string(const TSession&)> Open;
  TBorder Border;
};

void PrintTo(const TDialogCase& c, std::ostream* os) { *os << c.Name; }

const TDialogCase kDialogs[] = {
    {"chooser", [](const TSession& s) { return s.OpenChooser(); }, kToolBorder},
    {"pause", [](const TSession& s) { return s.OpenFromChooser(4); }, kDialogBorder},
    {"window-opening", [](const TSession& s) { return s.OpenRow(1); }, kDialogBorder},
    {"restore-background", [](const TSession& s) { return s.OpenRow(6); },
     {.CloseBox = true, .Minimize = true, .Maximize = true, .Resizable = true}},
    {"background", [](const TSession& s) { return s.OpenRow(2); }, kDialogBorder},
    {"text", [](const TSession& s) { return s.OpenRow(3); }, kDialogBorder},
    {"sound", [](const TSession& s) { return s.OpenRow(4); }, kDialogBorder},
    {"music", [](const TSession& s) { return s.OpenRow(5); }, kDialogBorder},
};

}  // namespace

class DialogX11 : public testing::TestWithParam<TDialogCase> {};

TEST_P(DialogX11, OpensWhereTheDraggedChooserStoodAndStaysAboveTheDisabledMainWindowWithItsBorder) {
  if (!Available(TWindowManager::Openbox)) GTEST_SKIP() << "Xvfb or openbox is not installed";
  const TDialogCase& c = GetParam();
  TSession s(TWindowManager::Openbox);
  const TDesk& desk = s.Desk;
  const TMainLayout& at = s.Layout;
  const std::string& main = s.Main;
  ExpectBorder(s.X, main, {.CloseBox = true, .Minimize = true, .Maximize = false, .Resizable = false}, "main window");

  // The chooser, dragged by its title bar and cancelled, takes the main window with it:
  // then the dialog opens with its frame where the chooser's frame stood.
  desk.Click(main, 50, at.RowY(7));
  const std::string chooser = s.OpenChooser();
  ASSERT_FALSE(chooser.empty());
  EXPECT_EQ(desk.FrameAt(chooser), desk.FrameAt(main));
  const TXvfb::TGeometry before = s.X.ClientGeometry(chooser);
  // By its title bar, in steps that the window manager sees one by one.
  s.X.Run({"xdotool", "mousemove", std::to_string(before.Left + 40), std::to_string(before.Top - 10), "sleep", "0.2",
           "mousedown", "1", "sleep", "0.2", "mousemove", std::to_string(before.Left + 10),
           std::to_string(before.Top - 40), "sleep", "0.2", "mousemove", std::to_string(before.Left - 60),
           std::to_string(before.Top - 90), "sleep", "0.2", "mouseup", "1"});
  ASSERT_TRUE(WaitFor([&] { return s.X.ClientGeometry(chooser).Left != before.Left; }, 5000ms));
  const std::pair<int, int> dragged = desk.FrameAt(chooser);
  desk.Click(chooser, 5 + 65, 18 + 6 * 26 + 12);  // "&Cancel"
  ASSERT_TRUE(desk.Gone(chooser));
  ASSERT_TRUE(WaitFor([&] { return desk.FrameAt(main) == dragged; }, 5000ms));

  const std::string window = c.Open(s);
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(desk.BecomesActive(window));
  EXPECT_EQ(desk.FrameAt(window), dragged);
  ExpectBorder(s.X, window, c.Border, c.Name);
  s.ExpectStaysAboveMain(window, c.Name);
  if (!c.Border.Minimize) s.ExpectComesBackWhenMinimized(window);
  desk.KeepShots(window, std::string("wm-") + c.Name);
  // The close box that the window manager draws: a window without one of its own takes it
  // as its Cancel. Either way the main window takes input again.
  desk.ClickCloseBox(window);
  ASSERT_TRUE(desk.Gone(window));
  EXPECT_FALSE(s.OpenChooser().empty()) << "the main window's Insert";
  EXPECT_TRUE(s.Velmora->Stop(10000ms));
}

INSTANTIATE_TEST_SUITE_P(, DialogX11, testing::ValuesIn(kDialogs), [](const testing::TestParamInfo<TDialogCase>& info) {
  std::string name;
  for (const char ch : std::string(info.param.Name))
    if (ch != '-') name += ch;
  return name;
});

TEST(WindowManagerX11, TheFontDialogPlacementAndProgressWindowsStayAboveTheWindowsTheyBlock) {
  if (!Available(TWindowManager::Openbox)) GTEST_SKIP() << "Xvfb or openbox is not installed";
  TSession s(TWindowManager::Openbox);
  const TDesk& desk = s.Desk;
  const TMainLayout& at = s.Layout;
  const std::string& main = s.Main;

  // The restore-background window, frame included, is 214 x 168, and its group box
  // follows a resize.
  {
    const std::string restore = s.OpenRow(6);
    ASSERT_FALSE(restore.empty());
    ASSERT_TRUE(WaitFor(
        [&] {
          const TXvfb::TGeometry g = s.X.ClientGeometry(restore);
          const TXvfb::TExtents f = s.X.FrameExtents(restore);
          return g.Width + f.Left + f.Right == 214 && g.Height + f.Top + f.Bottom == 168;
        },
        5000ms));
    s.X.Run({"xdotool", "windowsize", restore, "300", "220"});
    ASSERT_TRUE(WaitFor([&] { return s.X.ClientGeometry(restore).Width == 300; }, 5000ms));
    std::this_thread::sleep_for(300ms);
    const TXvfb::TShot shot = s.X.Grab(restore);
    desk.KeepShots(restore, "wm-restore-background-resized");
    // The group box's frame line runs down near the window's right edge.
    int longest = 0;
    for (int x = 280; x < shot.Width; ++x) {
      int differing = 0;
      for (int y = 40; y < 200; ++y) differing += shot.At(x, y) != shot.At(250, y);
      longest = std::max(longest, differing);
    }
    EXPECT_GT(longest, 140) << "the group box's right edge near the window's";
    desk.Click(restore, 108 + 42, 102 + 12);
    ASSERT_TRUE(desk.Gone(restore));
  }

  // The text dialog stays above the main window after its font dialog closes, by OK and
  // by Cancel (Escape); the font dialog stays above the text dialog.
  {
    const std::string text = s.OpenRow(3);
    ASSERT_FALSE(text.empty());
    for (const char* key : {"Return", "Escape"}) {
      SCOPED_TRACE(key);
      const std::string fonts = desk.Opening([&] { desk.Click(text, 374 + 51, 92 + 12); });
      ASSERT_FALSE(fonts.empty());
      EXPECT_EQ(desk.TransientFor(fonts), text);
      EXPECT_TRUE(desk.Above(fonts, text));
      ASSERT_TRUE(desk.BecomesActive(fonts));
      desk.KeepShots(fonts, std::string("wm-font-dialog-") + key);
      desk.Keys({key});
      ASSERT_TRUE(desk.Gone(fonts));
      std::this_thread::sleep_for(300ms);
      EXPECT_TRUE(desk.Above(text, main));
      EXPECT_TRUE(desk.BecomesActive(text));
    }
    // OK, the invitation to place the text, then the placement window, a tool window
    // without border icons that stays on top, centred.
    desk.Click(text, 304 + 42, 254 + 12);
    const std::string box = s.X.FindWindow("Information", 10000);
    ASSERT_FALSE(box.empty());
    desk.Keys({"Return"});
    ASSERT_TRUE(desk.Gone(box));
    std::string placement;
    ASSERT_TRUE(WaitFor(
        [&] {
          for (const std::string& w : desk.Windows())
            if (w != main && s.X.ClientGeometry(w).Width == kBackWidth) placement = w;
          return !placement.empty();
        },
        10000ms));
    ExpectBorder(s.X, placement, kToolBorder, "placement");
    s.ExpectStaysAboveMain(placement, "placement");
    s.ExpectComesBackWhenMinimized(placement);
    desk.KeepShots(placement, "wm-placement");
    desk.Click(placement, 20, 20);
    ASSERT_TRUE(desk.Gone(placement));
  }

  // Build Card with its first background gone: the progress window stays above the main
  // window, and the box that says why is above the progress window.
  {
    DeleteFile(s.Back);
    const std::string save = desk.Opening([&] { desk.Click(main, 157 + 36, at.ButtonsY()); });
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(desk.TransientFor(save), main);
    ASSERT_TRUE(desk.BecomesActive(save));
    desk.Type(s.Home.Path() + "card");
    desk.Keys({"Return"});
    const std::string box = s.X.FindWindow("Information", 15000);
    ASSERT_FALSE(box.empty());
    std::string progress;
    for (const std::string& w : desk.Windows())
      if (w != main && w != box && s.X.ClientGeometry(w).Width == 235) progress = w;
    ASSERT_FALSE(progress.empty());
    ExpectBorder(s.X, progress, kToolBorder, "progress");
    EXPECT_TRUE(desk.Above(progress, main));
    EXPECT_TRUE(desk.Above(box, progress));
    desk.Click(main, 50, at.RowY(2));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(desk.Above(box, progress));
    EXPECT_TRUE(desk.Above(progress, main));
    desk.KeepShots(box, "wm-progress-error");
    s.X.Run({"xdotool", "windowactivate", "--sync", box});
    desk.Keys({"Return"});
    EXPECT_TRUE(desk.Gone(progress));
  }
  EXPECT_TRUE(s.Velmora->Stop(10000ms));
}

class KeyboardX11 : public testing::TestWithParam<TWindowManager> {};

TEST_P(KeyboardX11, AltIThenKeysAloneInsertAPauseSaveTheListAndCancelTheChooser) {
  if (!Available(GetParam())) GTEST_SKIP() << "Xvfb or openbox is not installed";
  TSession s(GetParam());
  const TDesk& desk = s.Desk;
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == s.Main + "\n"; }, 10000ms));

  std::string chooser = desk.Opening([&] { desk.Keys({"alt+i"}); });
  ASSERT_FALSE(chooser.empty());
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == chooser + "\n"; }, 5000ms));
  if (GetParam() == TWindowManager::Openbox) {
    EXPECT_TRUE(desk.BecomesActive(chooser));
  }
  desk.KeepShots(chooser, GetParam() == TWindowManager::Openbox ? "wm-keyboard-chooser" : "bare-keyboard-chooser");
  const std::string pause = desk.Opening([&] { desk.Keys({"alt+p"}); });
  ASSERT_FALSE(pause.empty());
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == pause + "\n"; }, 5000ms));
  desk.Keys({"alt+o"});
  ASSERT_TRUE(desk.Gone(pause));

  // The list, saved through the menu and the file dialog, holds the pause.
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == s.Main + "\n"; }, 5000ms));
  const std::string save = desk.Opening([&] { desk.Keys({"alt+f", "s"}); });
  ASSERT_FALSE(save.empty());
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == save + "\n"; }, 5000ms));
  std::this_thread::sleep_for(300ms);
  desk.Type(s.Home.Path() + "keys");
  desk.Keys({"Return"});
  ASSERT_TRUE(WaitForFile(s.Home.Path() + "keys.wev", 5000ms));
  std::this_thread::sleep_for(300ms);
  const std::string saved = ReadWholeFile(s.Home.Path() + "keys.wev");
  EXPECT_NE(saved.find("Pause\r\n"), std::string::npos) << saved;

  // The chooser again: Return presses its "&Cancel", which has the focus.
  chooser = desk.Opening([&] { desk.Keys({"alt+i"}); });
  ASSERT_FALSE(chooser.empty());
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == chooser + "\n"; }, 5000ms));
  desk.Keys({"Return"});
  EXPECT_TRUE(desk.Gone(chooser));
  EXPECT_TRUE(s.Velmora->Stop(10000ms));
}

TEST_P(KeyboardX11, TheHelpWindowStaysAboveAndClosesByEscapeAndByItsCloseButton) {
  if (!Available(GetParam())) GTEST_SKIP() << "Xvfb or openbox is not installed";
  TSession s(GetParam());
  const TDesk& desk = s.Desk;
  ASSERT_TRUE(WaitFor([&] { return desk.Focus() == s.Main + "\n"; }, 10000ms));
  for (const char* way : {"Escape", "Close"}) {
    SCOPED_TRACE(way);
    const std::string help = desk.Opening([&] { desk.Keys({"F1"}); });
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(desk.TransientFor(help), s.Main);
    ASSERT_TRUE(WaitFor([&] { return desk.Focus() == help + "\n"; }, 5000ms));
    desk.KeepShots(help, std::string(GetParam() == TWindowManager::Openbox ? "wm-help-" : "bare-help-") + way);
    if (std::string(way) == "Escape") {
      desk.Keys({"Escape"});
    } else {
      const TXvfb::TGeometry g = s.X.ClientGeometry(help);
      desk.Click(help, g.Width - 50, g.Height - 20);  // the Close button at the bottom right
    }
    EXPECT_TRUE(desk.Gone(help));
  }
  EXPECT_TRUE(s.Velmora->Stop(10000ms));
}

INSTANTIATE_TEST_SUITE_P(, KeyboardX11, testing::Values(TWindowManager::None, TWindowManager::Openbox),
                         [](const testing::TestParamInfo<TWindowManager>& info) {
                           return info.param == TWindowManager::Openbox ? std::string("Openbox") : std::string("Bare");
                         });
