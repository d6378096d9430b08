// The real program in a real X window: a text typed into the text dialog and placed with
// the mouse over a GIF background gives a text picture equal to what the placement
// window showed under the text.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gif/GifUnit.h"
#include "platform/core/FileUtils.h"
#include "support/TextFixtures.h"
#include "support/X11Session.h"
#include "support/Waiting.h"
#include "support/XProgram.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 240, kHeight = 160;
constexpr int kTextX = 37, kTextY = 52;

int Bands(int x, int y) { return (x + 2 * y) / 6 % 16; }

// The command for the hooked Velmora (beside this test).
std::vector<std::string> HookedVelmora(const std::vector<std::string>& args) {
  const std::string exe = ExeName();
  std::vector<std::string> argv = {exe.substr(0, exe.rfind('/') + 1) + "velmora_hooked"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// SIGTERM closes the main window the normal way; true once it ended with code 0.
bool StopsWell(TXProgram& velmora) { return velmora.Stop(10000ms) && velmora.EndedWell(); }

// Every window of the program is called "Velmora": they are told apart by their size. A
// window manager's frame parts have no name.
std::string WindowOfSize(const TXvfb& x, int width, int height, bool heightAtLeast = false) {
  std::string found;
  WaitFor(
      [&] {
        for (const std::string& w : x.VisibleWindows()) {
          try {
            const TXvfb::TGeometry g = x.Geometry(w);
            if (g.Width == width && (heightAtLeast ? g.Height >= height : g.Height == height) &&
                x.Run({"xdotool", "getwindowname", w}) == "Velmora\n") {
              found = w;
              return true;
            }
          } catch (const std::runtime_error&) {
            // the window went meanwhile
          }
        }
        return false;
      },
      10000ms);
  return found;
}

void ClickIn(const TXvfb& x, const std::string& window, int left, int top) {
  x.Run({"xdotool", "mousemove", "--window", window, std::to_string(left), std::to_string(top), "click", "1"});
  std::this_thread::sleep_for(200ms);
}

// A tool window that stays on top and offers neither a close box nor minimise or
// maximise, as the window manager hints say.
void ExpectPlacementWindowHints(const TXvfb& x, const std::string& window) {
  const std::string hints = x.Run({"xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_MOTIF_WM_HINTS"});
  EXPECT_NE(hints.find("_NET_WM_WINDOW_TYPE_UTILITY"), std::string::npos) << hints;
  EXPECT_NE(hints.find("_NET_WM_STATE_ABOVE"), std::string::npos) << hints;
  const std::size_t motif = hints.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = ");
  ASSERT_NE(motif, std::string::npos) << hints;
  const std::size_t comma = hints.find(", ", motif);
  const unsigned long functions = std::stoul(hints.substr(comma + 2), nullptr, 16);
  constexpr unsigned long close = 0x20, minimise = 0x08, maximise = 0x10;  // the Motif function bits
  EXPECT_EQ(functions & (close | minimise | maximise), 0u) << hints;
}

// Insert with the selected row, "&Text Message", the lines typed into the memo, the next
// transition, OK: the information box that asks for the placement, still up.
std::string WriteText(const TXvfb& x, const std::string& main, const std::vector<std::string>& lines) {
  const int menu = x.Geometry(main).Height - 265;
  ClickIn(x, main, 40, menu + 28);
  const std::string chooser = WindowOfSize(x, 142, 202);
  if (chooser.empty()) return {};
  ClickIn(x, chooser, 70, 56);
  const std::string dialog = WindowOfSize(x, 495, 289);
  if (dialog.empty()) return {};
  ClickIn(x, dialog, 100, 150);
  x.Run({"xdotool", "key", "ctrl+a", "BackSpace"});
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) x.Run({"xdotool", "key", "Return"});
    x.Run({"xdotool", "type", "--delay", "10", lines[i]});
  }
  ClickIn(x, dialog, 150, 35);
  x.Run({"xdotool", "key", "Down", "Return"});
  ClickIn(x, dialog, 346, 266);
  return x.FindWindow("Information", 10000);
}

bool Hidden(const TXvfb& x, const std::string& window) {
  return WaitFor(
      [&] {
        const std::vector<std::string> shown = x.VisibleWindows();
        return std::find(shown.begin(), shown.end(), window) == shown.end();
      },
      10000ms);
}

TColor FromShot(std::uint32_t rgb) { return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

}  // namespace

// Bare, and under a window manager that frames the windows.
class TextPlacementX11 : public testing::TestWithParam<TWindowManager> {};

TEST_P(TextPlacementX11, PlacedTextPictureEqualsWhatThePlacementWindowShowed) {
  if (!TXvfb::Installed(GetParam())) GTEST_SKIP() << "Xvfb or the window manager is not installed";
  TXvfb x(1024, 768, GetParam());
  TPrivateFolder folder("text-placement-x11-");
  const std::string background = WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands);
  TXProgram velmora(x, HookedVelmora({folder.Path(), "Background|" + background + "|Blinds|1"}));

  const std::string main = WindowOfSize(x, 398, 265, true);
  ASSERT_FALSE(main.empty());
  const std::string box = WriteText(x, main, {"Happy day", "&more"});
  ASSERT_FALSE(box.empty());
  x.Run({"xdotool", "windowfocus", "--sync", box, "key", "Return"});

  // The text hangs from the pointer; what the window shows is captured at the click.
  const std::string placement = WindowOfSize(x, kWidth, kHeight);
  ASSERT_FALSE(placement.empty());
  ExpectPlacementWindowHints(x, placement);
  x.Run({"xdotool", "mousemove", "--window", placement, "5", "5"});
  x.Run({"xdotool", "mousemove", "--window", placement, std::to_string(kTextX), std::to_string(kTextY)});
  TXvfb::TShot shot;
  const auto textShown = [&] {
    shot = x.Grab(placement);
    if (shot.Width != kWidth || shot.Height != kHeight) return false;
    for (int y = kTextY; y < kTextY + 10; ++y)
      for (int dx = 0; dx < 20; ++dx)
        if (shot.At(kTextX + dx, y) == 0) return true;  // a black glyph pixel
    return false;
  };
  ASSERT_TRUE(WaitFor(textShown, 10000ms));
  std::this_thread::sleep_for(300ms);
  shot = x.Grab(placement);
  x.Run({"xdotool", "click", "1"});
  ASSERT_TRUE(Hidden(x, placement)) << "the click hides the placement window";
  ASSERT_TRUE(StopsWell(velmora));

  std::ifstream position(folder.Path() + "Texte3.txt");
  int left = -1, top = -1;
  position >> left >> top;
  EXPECT_EQ(left, kTextX);
  EXPECT_EQ(top, kTextY);
  TGifFile picture;
  picture.LoadFromFile(folder.Path() + "Texte3.gif");
  const TPixels pixels = PixelsOf(picture);
  ASSERT_GT(pixels.Width, 2);
  ASSERT_GT(pixels.Height, 0);
  int differing = 0;
  for (int y = 0; y < pixels.Height; ++y)
    for (int dx = 0; dx < pixels.Width; ++dx)
      if (pixels.At(dx, y) != FromShot(shot.At(kTextX + dx, kTextY + y)) && ++differing <= 5)
        ADD_FAILURE() << "pixel " << dx << ", " << y;
  EXPECT_EQ(differing, 0);
}


// The placement window appears under a pointer that then clicks without moving: the text
// is placed at the click, not where the previous text was left (outside this picture).
TEST_P(TextPlacementX11, ClickWithoutAMovePlacesTheTextAtTheClick) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TXvfb x(1024, 768, GetParam());
  TPrivateFolder folder("text-placement-x11-");
  const std::string small = WriteBackground(folder, "small.gif", 40, 30, SixteenColours(), Bands);
  const std::string large = WriteBackground(folder, "large.gif", 300, 200, SixteenColours(), Bands);
  TXProgram velmora(x, HookedVelmora({folder.Path(), "Background|" + small + "|Blinds|1", "Background|" + large + "|Blinds|1"}));
  const std::string main = WindowOfSize(x, 398, 265, true);
  ASSERT_FALSE(main.empty());

  // At the end, over the large background: placed at (250, 150).
  std::string box = WriteText(x, main, {"first"});
  ASSERT_FALSE(box.empty());
  x.Run({"xdotool", "windowfocus", "--sync", box, "key", "Return"});
  std::string placement = WindowOfSize(x, 300, 200);
  ASSERT_FALSE(placement.empty());
  x.Run({"xdotool", "mousemove", "--window", placement, "5", "5"});
  x.Run({"xdotool", "mousemove", "--window", placement, "250", "150"});
  std::this_thread::sleep_for(300ms);
  x.Run({"xdotool", "click", "1"});
  ASSERT_TRUE(Hidden(x, placement));

  // Row 3 selected (the large background), a text inserted there over the small one.
  const int menu = x.Geometry(main).Height - 265;
  ClickIn(x, main, 50, menu + 44 + 3 * 18 + 9);
  box = WriteText(x, main, {"second"});
  ASSERT_FALSE(box.empty());
  // Where the centred window will be, before it is there.
  // Near the screen's centre, inside the window wherever a window manager's frame
  // shifts it.
  const int pointerX = 1024 / 2 + 3, pointerY = 768 / 2 + 8;
  x.Run({"xdotool", "mousemove", std::to_string(pointerX), std::to_string(pointerY)});
  x.Run({"xdotool", "windowfocus", "--sync", box, "key", "Return"});
  placement = WindowOfSize(x, 40, 30);
  ASSERT_FALSE(placement.empty());
  const TXvfb::TGeometry at = x.ClientGeometry(placement);
  ASSERT_TRUE(pointerX >= at.Left && pointerX < at.Left + 40 && pointerY >= at.Top && pointerY < at.Top + 30);
  std::this_thread::sleep_for(300ms);
  x.Run({"xdotool", "click", "1"});
  ASSERT_TRUE(Hidden(x, placement)) << "the click hides the placement window";
  ASSERT_TRUE(StopsWell(velmora)) << "the main window takes its close request again";

  const auto positionOf = [&](int row) {
    std::ifstream file(folder.Path() + "Texte" + std::to_string(row) + ".txt");
    int left = -1, top = -1;
    file >> left >> top;
    return std::pair{left, top};
  };
  EXPECT_EQ(positionOf(3), std::pair(pointerX - at.Left, pointerY - at.Top));
  EXPECT_EQ(positionOf(5), std::pair(250, 150));
  TGifFile picture;
  picture.LoadFromFile(folder.Path() + "Texte3.gif");
  EXPECT_GT(PixelsOf(picture).Width, 2);
}

// A background larger than the screen slides under the pointer: at the screen's corner
// the pointer is over the picture's corner, which a centred window leaves off the screen.
TEST_P(TextPlacementX11, BackgroundLargerThanTheScreenCanTakeTheTextAtItsFarCorner) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  constexpr int kScreenWidth = 1024, kScreenHeight = 768, kBigWidth = 1200, kBigHeight = 900;
  TXvfb x(kScreenWidth, kScreenHeight, GetParam());
  TPrivateFolder folder("text-placement-x11-");
  const std::string big = WriteBackground(folder, "big.gif", kBigWidth, kBigHeight, SixteenColours(), Bands);
  TXProgram velmora(x, HookedVelmora({folder.Path(), "Background|" + big + "|Blinds|1"}));
  const std::string main = WindowOfSize(x, 398, 265, true);
  ASSERT_FALSE(main.empty());
  const std::string box = WriteText(x, main, {"far"});
  ASSERT_FALSE(box.empty());
  x.Run({"xdotool", "windowfocus", "--sync", box, "key", "Return"});
  const std::string placement = WindowOfSize(x, kBigWidth, kBigHeight);
  ASSERT_FALSE(placement.empty());
  for (const auto& [px, py] : {std::pair{500, 400}, std::pair{900, 700}, std::pair{kScreenWidth - 1, kScreenHeight - 1}}) {
    x.Run({"xdotool", "mousemove", std::to_string(px), std::to_string(py)});
    std::this_thread::sleep_for(100ms);
  }
  TXvfb::TGeometry g;
  ASSERT_TRUE(WaitFor(
      [&] {
        g = x.ClientGeometry(placement);
        return g.Left == kScreenWidth - kBigWidth && g.Top == kScreenHeight - kBigHeight;
      },
      10000ms)) << g.Left << "," << g.Top
      << "the picture's corner at the screen's";
  x.Run({"xdotool", "click", "1"});
  ASSERT_TRUE(Hidden(x, placement));
  ASSERT_TRUE(StopsWell(velmora));

  std::ifstream position(folder.Path() + "Texte3.txt");
  int left = -1, top = -1;
  position >> left >> top;
  EXPECT_EQ(left, kBigWidth - 1);
  EXPECT_EQ(top, kBigHeight - 1);
  TGifFile picture;
  picture.LoadFromFile(folder.Path() + "Texte3.gif");
  const TPixels pixels = PixelsOf(picture);
  ASSERT_EQ(pixels.Width, 1) << "cut at the picture's edges";
  ASSERT_EQ(pixels.Height, 1);
  EXPECT_EQ(pixels.At(0, 0), SixteenColours()[static_cast<std::size_t>(Bands(kBigWidth - 1, kBigHeight - 1))]);
}

INSTANTIATE_TEST_SUITE_P(, TextPlacementX11, testing::Values(TWindowManager::None, TWindowManager::Openbox),
                         [](const testing::TestParamInfo<TWindowManager>& info) {
                           return info.param == TWindowManager::Openbox ? std::string("Openbox") : std::string("Bare");
                         });
