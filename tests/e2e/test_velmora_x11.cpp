// Velmora started by its run command on a private X server: the main window as the user
// sees it, and a double-click on the opening row that brings up its dialog.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/menu.h"
#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"
#include "support/X11Session.h"
#include "support/Waiting.h"

namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kClientWidth = 398, kClientHeight = 265;

std::vector<std::string> NewWindows(const TXvfb& x, const std::vector<std::string>& before) {
  std::vector<std::string> shown;
  for (const std::string& window : x.VisibleWindows())
    if (std::find(before.begin(), before.end(), window) == before.end()) shown.push_back(window);
  return shown;
}

// How many distinct colours a rectangle of the shot holds.
std::size_t Colours(const TXvfb::TShot& shot, int left, int top, int width, int height) {
  std::vector<std::uint32_t> seen;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (std::find(seen.begin(), seen.end(), shot.At(x, y)) == seen.end()) seen.push_back(shot.At(x, y));
  return seen.size();
}

}  // namespace

TEST(VelmoraX11, MainWindowShowsItsListAndOpensTheOpeningDialogOnADoubleClick) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(kScreenWidth, kScreenHeight);
  TPrivateFolder tmp("velmora-x11-");

  // The README's command, on this test's own build folder.
  const std::string buildDir = std::filesystem::path(VELMORA_BIN_DIR).parent_path().string();
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("BUILD_DIR", buildDir.c_str(), 1);
  TRunningCard velmora(std::string(VELMORA_SOURCE_DIR) + "/scripts/run.sh", tmp.Path(),
                       authoring::TForm1::WorkFolderPrefix);
  unsetenv("DISPLAY");
  unsetenv("BUILD_DIR");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  const std::string main = x.FindWindow("Velmora", 150000);  // the run command first checks the build
  ASSERT_FALSE(main.empty());
  const TXvfb::TGeometry at = x.Geometry(main);
  EXPECT_EQ(at.Width, kClientWidth);
  const int menu = at.Height - kClientHeight;  // the menu bar lies above the client area
  EXPECT_GT(menu, 10);
  EXPECT_LT(menu, 40);
  EXPECT_EQ(at.Left, (kScreenWidth - at.Width) / 2);

  TXvfb::TShot shot;
  ASSERT_TRUE(WaitFor([&] { return Colours(shot = x.Grab(main), 0, menu + 80, kClientWidth, 20) > 1; }, 10000ms));
  KeepShot(shot, "velmora-main-window.ppm");
  // Five buttons in a row, each drawn with its caption, over the group box.
  for (int left : {5, 81, 157, 234, 320}) EXPECT_GT(Colours(shot, left + 4, menu + 18, 64, 21), 2u) << left;
  // The grid: a plain area below its rows, the title row and two rows above it.
  EXPECT_EQ(Colours(shot, 10, menu + 140, 370, 100), 1u);
  EXPECT_GT(Colours(shot, 4, menu + 46, 380, 56), 3u);

  // A double-click on row 1, the opening, brings its dialog at the main window's corner.
  const std::vector<std::string> before = x.VisibleWindows();
  x.Run({"xdotool", "mousemove", "--window", main, "60", std::to_string(menu + 44 + 1 + 19 + 9), "click", "--repeat",
         "2", "--delay", "80", "1"});
  std::vector<std::string> shown;
  ASSERT_TRUE(WaitFor([&] { return !(shown = NewWindows(x, before)).empty(); }, 10000ms));
  const TXvfb::TGeometry dialog = x.Geometry(shown.front());
  EXPECT_EQ(dialog.Left, at.Left);
  EXPECT_EQ(dialog.Top, at.Top);
  EXPECT_EQ(dialog.Width, 206);
  EXPECT_EQ(dialog.Height, 141);
  KeepShot(x.Grab(shown.front()), "velmora-opening-dialog.ppm");

  EXPECT_TRUE(velmora.StopWith(SIGTERM));
}
