// A built card plays in a real X window on a private X server: it opens with its effect,
// shows its pictures at the card's size, has no border, and closes from its popup menu.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/CardWriter.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/GifFiles.h"
#include "support/X11Session.h"
#include "support/Waiting.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kCardWidth = 64, kCardHeight = 48;
constexpr int kTextX = 20, kTextY = 30, kTextWidth = 16, kTextHeight = 8;

// The pictures' colours as 0x00RRGGBB; each picture uses the first four.
constexpr std::uint32_t kPalette[] = {0xC00000, 0x00A000, 0x2040E0, 0xFFFF00};

// Background: red on the left half, green on the right. Text picture: blue with a yellow
// line on its third row.
int BackgroundIndex(int x, int) { return x < kCardWidth / 2 ? 0 : 1; }
int TextIndex(int, int y) { return y == 2 ? 3 : 2; }

// The same four colours as TColor values (0x00BBGGRR), for the GIF writer.
std::vector<TColor> Colours() {
  std::vector<TColor> colours;
  for (std::uint32_t c : kPalette) colours.push_back(RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
  return colours;
}

std::uint32_t ExpectedPixel(int x, int y) {
  const bool inText = x >= kTextX && x < kTextX + kTextWidth && y >= kTextY && y < kTextY + kTextHeight;
  return kPalette[inText ? TextIndex(x - kTextX, y - kTextY) : BackgroundIndex(x, y)];
}

bool ShowsTheCard(const TXvfb::TShot& shot) {
  if (shot.Width != kCardWidth || shot.Height != kCardHeight) return false;
  for (int y = 0; y < kCardHeight; ++y)
    for (int x = 0; x < kCardWidth; ++x)
      if (shot.At(x, y) != ExpectedPixel(x, y)) return false;
  return true;
}

// The window manager hints' decorations field; "0x2" in the flags says it is set.
bool Borderless(const TXvfb& x, const std::string& window) {
  const std::string hints = x.Run({"xprop", "-id", window, "_MOTIF_WM_HINTS"});
  return hints.find("= 0x2, 0x1, 0x0,") != std::string::npos || hints.find("= 0x3, 0x1, 0x0,") != std::string::npos;
}

// A window that was not on screen before: the popup menu.
bool NewWindowShown(const TXvfb& x, const std::vector<std::string>& before) {
  for (const std::string& window : x.VisibleWindows())
    if (std::find(before.begin(), before.end(), window) == before.end()) return true;
  return false;
}

}  // namespace

TEST(CardWindowX11, CardOpensShowsItsPicturesAndClosesFromItsMenu) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(kScreenWidth, kScreenHeight);

  TPrivateFolder work("card-window-x11-");
  const std::string card = work.Path() + "card";
  const std::vector<TCardFile> files = {
      {BackgroundFileName(1), GifBytes(kCardWidth, kCardHeight, Colours(), BackgroundIndex)},
      {TextFileName(2), GifBytes(kTextWidth, kTextHeight, Colours(), TextIndex)},
  };
  MakeCard(card, files,
           CardScriptText(kCardWidth, kCardHeight,
                          {OpenWindowLine(1, 1000, kCardWidth, kCardHeight), BackgroundLine(1, 1, 1000),
                           TextLine(1, 2, 1000, kTextX, kTextY), PauseLine(1000)}));

  // The card talks to the private server; this test's own application stays offscreen.
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  TRunningCard running(card, work.Path());
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const std::string folder = running.PrivateFolder();
  ASSERT_FALSE(folder.empty());
  const std::string window = x.FindWindow("Zandrel", 15000);
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(Borderless(x, window));

  // The opening effect ends around the 1 x 1 window's centre; the pictures follow.
  TXvfb::TShot shot;
  const bool shown = WaitFor([&] { return ShowsTheCard(shot = x.Grab(window)); }, 20000ms);
  EXPECT_TRUE(shown) << "the window is " << shot.Width << " x " << shot.Height;
  const TXvfb::TGeometry at = x.Geometry(window);
  EXPECT_EQ(at.Left, (kScreenWidth - 1) / 2 - kCardWidth / 2);
  EXPECT_EQ(at.Top, (kScreenHeight - 1) / 2 - kCardHeight / 2);
  EXPECT_EQ(at.Width, kCardWidth);
  EXPECT_EQ(at.Height, kCardHeight);

  const std::vector<std::string> before = x.VisibleWindows();
  x.Run({"xdotool", "mousemove", "--window", window, "30", "20", "click", "3"});
  ASSERT_TRUE(WaitFor([&] { return NewWindowShown(x, before); }, 5000ms));
  x.Run({"xdotool", "key", "c"});  // the accelerator of "&Close..."
  EXPECT_TRUE(WaitFor([&] { return !running.Running(); }, 10000ms));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// A card whose window is not on the screen while its background arrives (unmapped during
// the pause before it) still keeps that background under the text that follows.
TEST(CardWindowX11, BackgroundDrawnWhileTheWindowIsUnmappedStaysUnderTheText) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(kScreenWidth, kScreenHeight);

  TPrivateFolder work("card-unmapped-x11-");
  const std::string card = work.Path() + "card";
  MakeCard(card,
           {{BackgroundFileName(2), GifBytes(kCardWidth, kCardHeight, Colours(), BackgroundIndex)},
            {TextFileName(3), GifBytes(kTextWidth, kTextHeight, Colours(), TextIndex)}},
           CardScriptText(kCardWidth, kCardHeight,
                          {OpenWindowLine(0, 0, kCardWidth, kCardHeight), PauseLine(1500), BackgroundLine(1, 2, 300),
                           TextLine(1, 3, 300, kTextX, kTextY), PauseLine(200)}));

  const std::string picture = work.Path() + "final.ppm";
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv(FinishedPictureVariable, picture.c_str(), 1);
  TRunningCard running(card, work.Path());
  unsetenv(FinishedPictureVariable);
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const std::string window = x.FindWindow("Zandrel", 15000);
  ASSERT_FALSE(window.empty());
  x.Run({"xdotool", "windowunmap", "--sync", window});
  ASSERT_TRUE(WaitForFile(picture, 20000ms)) << "the card did not finish";
  std::this_thread::sleep_for(100ms);  // written whole or not at all, then closed

  const TPpm final = ReadPpm(picture);
  ASSERT_EQ(final.Width, kCardWidth);
  ASSERT_EQ(final.Height, kCardHeight);
  for (int y = 0; y < kCardHeight; ++y)
    for (int px = 0; px < kCardWidth; ++px) ASSERT_EQ(final.Rgb(px, y), ExpectedPixel(px, y)) << px << "," << y;
  EXPECT_TRUE(running.StopWith(SIGTERM));
}
