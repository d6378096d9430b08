// The placement window: the background at its natural size, the text picture captured
// under the label, and the shadow drawn on the window.
#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "authoring/Previews.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "support/AuthoringSession.h"
#include "support/GifFiles.h"
#include "support/TextFixtures.h"

using namespace authoring;

namespace {

// Small enough that the tests can reach the right and bottom edges with a short text.
constexpr int kWidth = 60, kHeight = 40;

constexpr TColor Darker(TColor c) { return RGB(GetRValue(c) / 2, GetGValue(c) / 2, GetBValue(c) / 2); }

// Sixteen colours in diagonal bands.
int Bands(int x, int y) { return (x + y) / 4 % 16; }

// Drives the placement window directly, without the text dialog or an event row, so a failure here
// points at Form7 itself.
class PlacementTest : public ::testing::Test {
protected:
  PlacementTest() : folder("placement-test-") {}

  // The background loaded and the label showing caption in font at (left, top).
  void ShowText(const std::string& caption, const TFont& font, int left, int top) {
    // Loading also shows the window and sets its size, so it comes before the label is set up. The
    // same file name is written anew in each test's own folder.
    Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands));
    Form7->Label1.SetFont(font);
    Form7->Label1.SetCaption(caption);
    Form7->Label1.SetLeft(left);
    Form7->Label1.SetTop(top);
    Form7->Label1.SetVisible(true);
  }

  static TColor Background(int x, int y) { return SixteenColours()[static_cast<std::size_t>(Bands(x, y))]; }

  TAuthoringSession session;
  TPrivateFolder folder;
};

TFont Font(const std::string& name, int size, TColor colour) {
  TFont font;
  font.Name = name;
  font.Size = size;
  font.Color = colour;
  font.Style.Bold = true;
  return font;
}

}  // namespace

TEST_F(PlacementTest, BackgroundGivesTheClientAreaItsSizeAtEightBits) {
  Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands));
  EXPECT_TRUE(Form7->Visible());
  EXPECT_EQ(Form7->ClientWidth(), kWidth);
  EXPECT_EQ(Form7->ClientHeight(), kHeight);
  EXPECT_EQ(Form7->Image1.Picture().PixelFormat(), TPixelFormat::pf8bit);
  // No text is showing yet, so the window must match its picture pixel for pixel.
  EXPECT_EQ(PixelsOf(Form7->Canvas(), Rect(0, 0, kWidth, kHeight)),
            PixelsOf(Form7->Image1.Picture().Canvas(), Rect(0, 0, kWidth, kHeight)));
  // Checks against the source colours too, since the two canvases could agree and both be wrong:
  // (13 + 2) / 4 is 3, so colour 3 is expected.
  EXPECT_EQ(Form7->Canvas().Pixel(13, 2), Background(13, 2));
}

TEST_F(PlacementTest, BackgroundLargerThanTheScreenKeepsItsSize) {
  const int width = Screen::Width() + 300, height = Screen::Height() + 200;
  Form7->LoadBackground(WriteBackground(folder, "big.gif", width, height, SixteenColours(), Bands));
  EXPECT_EQ(Form7->ClientWidth(), width);
  EXPECT_EQ(Form7->ClientHeight(), height);
  EXPECT_EQ(Form7->Canvas().Bitmap().Width(), width);
  // The bottom right pixel lies beyond the screen on both axes; its colour shows that the canvas
  // was really drawn that far and not just given the size.
  EXPECT_EQ(Form7->Canvas().Pixel(width - 1, height - 1), Background(width - 1, height - 1));
}

// A background larger than the screen slides under the pointer while a text is placed:
// the pointer at a screen edge shows the picture's edge there, so every part of it can
// be reached; the label still hangs from the pointer.
TEST_F(PlacementTest, BackgroundLargerThanTheScreenFollowsThePointerToItsEdges) {
  const int screenWidth = Screen::Width(), screenHeight = Screen::Height();
  const int width = screenWidth + 320, height = screenHeight + 176;
  Form7->LoadBackground(WriteBackground(folder, "big.gif", width, height, SixteenColours(), Bands));
  Form7->Placing = true;
  // The pointer at (x, y) on the screen, told in picture coordinates as a move is.
  const auto pointAt = [&](int x, int y) {
    Form7->Image1MouseMove(&Form7->Image1, {}, x - Form7->ClientScreenLeft(), y - Form7->ClientScreenTop());
  };
  const struct {
    int X, Y;          // on the screen
    int Left, Top;     // the picture's corner on the screen after the move
  } moves[] = {
      {screenWidth - 1, screenHeight - 1, screenWidth - width, screenHeight - height},
      {0, 0, 0, 0},
      {screenWidth - 1, 0, screenWidth - width, 0},
      // At the screen's centre the picture is centred, as it was shown.
      {(screenWidth - 1) / 2, (screenHeight - 1) / 2, (screenWidth - width) / 2, (screenHeight - height) / 2},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(std::to_string(m.X) + ", " + std::to_string(m.Y));
    pointAt(m.X, m.Y);
    EXPECT_EQ(Form7->ClientScreenLeft(), m.Left);
    EXPECT_EQ(Form7->ClientScreenTop(), m.Top);
    EXPECT_EQ(Form7->Label1.Left(), m.X - m.Left);
    EXPECT_EQ(Form7->Label1.Top(), m.Y - m.Top);
    pointAt(m.X, m.Y);  // a move that changes nothing moves nothing
    EXPECT_EQ(Form7->ClientScreenLeft(), m.Left);
  }
  Form7->Placing = false;
}

TEST_F(PlacementTest, BackgroundThatFitsTheScreenStaysCentredWhileTheTextMoves) {
  Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands));
  const int left = Form7->ClientScreenLeft(), top = Form7->ClientScreenTop();
  Form7->Placing = true;
  for (const int at : {0, 1, kHeight - 1}) Form7->Image1MouseMove(&Form7->Image1, {}, at, at);
  Form7->Placing = false;
  EXPECT_EQ(Form7->ClientScreenLeft(), left);
  EXPECT_EQ(Form7->ClientScreenTop(), top);
  EXPECT_EQ(Form7->Label1.Left(), kHeight - 1);
}

TEST_F(PlacementTest, BackgroundThatCannotBeLoadedLeavesTheWindowAsItWas) {
  Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands));
  // Hidden after a good load, so the checks at the end can tell whether a failed load showed the
  // window or changed its size.
  Form7->Hide();
  EXPECT_ANY_THROW(Form7->LoadBackground(folder.Path() + "missing.gif"));
  for (const char* name : {"bad.gif", "bad.bmp"}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load reads the file.
    std::ofstream(folder.Path() + name) << "no picture";
    EXPECT_ANY_THROW(Form7->LoadBackground(folder.Path() + name)) << name;
  }
  EXPECT_FALSE(Form7->Visible());
  EXPECT_EQ(Form7->ClientWidth(), kWidth);
}

TEST_F(PlacementTest, TextPictureIsWhatTheWindowShowsUnderTheLabelTwoColumnsWider) {
  ShowText("Hi&\rthere", Font("Arial", 10, clRed), 7, 2);
  const TLabel& label = Form7->Label1;
  const TRect expected = Rect(7, 2, 7 + label.Width() + 2, 2 + label.Height());
  // Guards the test's own set-up: if the two lines were taller than the picture, the capture would
  // be cut and the rectangle above would not apply.
  ASSERT_LE(expected.Bottom, kHeight);
  EXPECT_EQ(Form7->CaptureRect(), expected);
  const std::unique_ptr<TGifFile> picture = Form7->CaptureTextPicture();
  const TPixels pixels = PixelsOf(*picture);
  EXPECT_EQ(pixels, PixelsOf(Form7->Canvas(), expected));
  EXPECT_NE(std::count(pixels.Colours.begin(), pixels.Colours.end(), clRed), 0);
}

TEST_F(PlacementTest, CaptureIsCutAtThePicturesRightAndBottomEdges) {
  ShowText("A wide text\rin two lines", Font("Arial", 14, clRed), kWidth - 20, kHeight - 10);
  // The label starts at (40, 30) and runs past both edges, so the rectangle ends at the picture's
  // (60, 40), leaving 20 by 10 pixels.
  EXPECT_EQ(Form7->CaptureRect(), Rect(kWidth - 20, kHeight - 10, kWidth, kHeight));
  const TPixels pixels = PixelsOf(*Form7->CaptureTextPicture());
  EXPECT_EQ(pixels.Width, 20);
  EXPECT_EQ(pixels.Height, 10);
  EXPECT_EQ(pixels, PixelsOf(Form7->Canvas(), Form7->CaptureRect()));
}

TEST_F(PlacementTest, EmptyLabelIsOneLineHighAndCapturesTwoColumnsOfBackground) {
  ShowText("", Font("Arial", 14, clRed), 10, 10);
  EXPECT_EQ(Form7->Label1.Width(), 0);
  EXPECT_GT(Form7->Label1.Height(), 0);
  const TPixels pixels = PixelsOf(*Form7->CaptureTextPicture());
  EXPECT_EQ(pixels.Width, 2);
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(pixels.At(x, y), Background(10 + x, 10 + y));
}

TEST_F(PlacementTest, EachCaptureHasOnlyItsOwnColours) {
  ShowText("Red", Font("Arial", 14, clRed), 3, 3);
  const TPixels first = PixelsOf(*Form7->CaptureTextPicture());
  // Only the font changes, with no repaint asked for, so the second capture has to show the new
  // colour by itself.
  Form7->Label1.SetFont(Font("Arial", 14, clBlue));
  const std::unique_ptr<TGifFile> second = Form7->CaptureTextPicture();
  const TPixels pixels = PixelsOf(*second);
  EXPECT_EQ(pixels, PixelsOf(Form7->Canvas(), Form7->CaptureRect()));
  EXPECT_EQ(std::count(pixels.Colours.begin(), pixels.Colours.end(), clRed), 0);
  EXPECT_NE(std::count(pixels.Colours.begin(), pixels.Colours.end(), clBlue), 0);
  // The colour table holds the picture's own colours and nothing of the first capture's.
  const TColorTable& table = second->GlobalColorTable;
  // With n different colours in the picture, each of the first n table entries must be one of
  // them; a red left from the first capture in one of those places would fail.
  const std::set<TColor> own(pixels.Colours.begin(), pixels.Colours.end());
  for (int i = 0; i < static_cast<int>(own.size()); ++i)
    EXPECT_TRUE(own.count(RGB(table.Entries[i].Red, table.Entries[i].Green, table.Entries[i].Blue))) << i;
  EXPECT_NE(first, pixels);
}

namespace {

// Halves to RGB(100, 90, 80), which none of the font colours below equals, so a darkened plain
// pixel casts nothing further.
constexpr TColor kPlain = RGB(200, 180, 160);
constexpr TColor kNearBlack = RGB(1, 1, 1);
constexpr TColor kNearBlack2 = RGB(1, 0, 1);

struct TPixelAt {
  int X, Y;
  TColor Colour;
};

// A background of kPlain with a few pixels of other colours, and what the shadow of a
// font colour changes on it.
struct ShadowCase {
  const char* Name;
  TColor FontColour;
  // Changed is the complete list: a pixel that differs after the shadow and is not named there
  // fails the test.
  std::vector<TPixelAt> Pixels;
  std::vector<TPixelAt> Changed;
};

// Supplies the suffix of each test's name, so the names in the table must be unique and made of
// letters and digits.
std::string Name(const ::testing::TestParamInfo<ShadowCase>& info) { return info.param.Name; }
void PrintTo(const ShadowCase& c, std::ostream* out) { *out << c.Name; }

class ShadowTest : public PlacementTest, public ::testing::WithParamInterface<ShadowCase> {};

// In the cascade, black at (5, 5) halves (7, 7) to black, which then casts on (9, 9), and that on
// (11, 11), where plain turns to a half tone and the chain stops. So the shadow must read pixels
// it has already changed. The system colour is a code and not an RGB value, so it matches no
// pixel, not even its own resolved colour. At the edge, (59, 39) would cast on (61, 41), outside
// the picture.
const ShadowCase kShadowCases[] = {
    {"FontColouredPixelCastsTwoDownTwoRight", clRed, {{5, 5, clRed}}, {{7, 7, Darker(kPlain)}}},
    {"EveryChannelHalvedOnItsOwn", clRed, {{5, 5, clRed}, {7, 7, RGB(255, 3, 129)}}, {{7, 7, RGB(127, 1, 64)}}},
    {"RowZeroAndColumnZeroCastNone", clRed, {{0, 5, clRed}, {5, 0, clRed}, {0, 0, clRed}}, {}},
    {"PixelOfTheFontColourIsNotDarkened", clRed, {{5, 5, clRed}, {7, 7, clRed}}, {{9, 9, Darker(kPlain)}}},
    {"NearBlackUnderBlackCascades",
     clBlack,
     {{5, 5, clBlack}, {7, 7, kNearBlack}, {9, 9, kNearBlack2}},
     {{7, 7, clBlack}, {9, 9, clBlack}, {11, 11, Darker(kPlain)}}},
    {"SystemColourMatchesNothing", clWindowText, {{5, 5, clBlack}, {6, 6, ColorToRGB(clWindowText)}}, {}},
    {"EdgePixelsCastOutsideWithoutHarm", clRed, {{kWidth - 1, kHeight - 1, clRed}, {kWidth - 2, 3, clRed}}, {}},
};

}  // namespace

TEST_P(ShadowTest, DarkensWhatTheFontColourCasts) {
  const ShadowCase& c = GetParam();
  // The plain colour takes index 0, which is what the function below returns for each point that
  // the case does not list.
  std::vector<TColor> palette = {kPlain};
  for (const TPixelAt& p : c.Pixels)
    if (std::find(palette.begin(), palette.end(), p.Colour) == palette.end()) palette.push_back(p.Colour);
  // A GIF colour table has a power of two as its size. Resizing would also cut off colours past
  // the eighth, so a case can use at most seven besides the plain one.
  palette.resize(8, clWhite);
  const auto index = [&](int x, int y) {
    for (const TPixelAt& p : c.Pixels)
      if (p.X == x && p.Y == y) return static_cast<int>(std::find(palette.begin(), palette.end(), p.Colour) - palette.begin());
    return 0;
  };
  Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, palette, index));
  TFont font = Form7->Label1.Font();
  // Only the colour matters here: the shadow goes by the pixels that have it, whether a glyph or
  // the background put them there.
  font.Color = c.FontColour;
  Form7->Label1.SetFont(font);
  const TPixels before = PixelsOf(Form7->Canvas(), Rect(0, 0, kWidth, kHeight));
  TPixels expected = before;
  // Pixels are stored row by row, so (7, 7) is entry 7 * 60 + 7 = 427. Starting from the window as
  // it was means that unlisted pixels are checked as well.
  for (const TPixelAt& p : c.Changed) expected.Colours[static_cast<std::size_t>(p.Y * kWidth + p.X)] = p.Colour;

  Form7->DessineOmbre();
  const TPixels shown = PixelsOf(Form7->Canvas(), Rect(0, 0, kWidth, kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(shown.At(x, y), expected.At(x, y)) << x << ", " << y;
  EXPECT_EQ(PixelsOf(Form7->Image1.Picture().Canvas(), Rect(0, 0, kWidth, kHeight)), before)
      << "the shadow is drawn on the window only";
}

INSTANTIATE_TEST_SUITE_P(Shadow, ShadowTest, ::testing::ValuesIn(kShadowCases), Name);

// Background pixels of the font's colour at the label's last column and last row: their
// shadows fall into the two extra columns, which the picture holds, and into the two rows
// below the label, which it does not.
TEST_F(PlacementTest, CaptureHoldsTheShadowOnTheRightButNotBelow) {
  constexpr int kLeft = 10, kTop = 6;
  Form7->LoadBackground(WriteBackground(folder, "back.gif", kWidth, kHeight, SixteenColours(), Bands));
  Form7->Label1.SetFont(Font("Arial", 10, clRed));
  Form7->Label1.SetCaption("    ");  // blanks: a box without glyph pixels
  Form7->Label1.SetBounds(kLeft, kTop, Form7->Label1.Width(), Form7->Label1.Height());
  const int right = kLeft + Form7->Label1.Width() - 1, bottom = kTop + Form7->Label1.Height() - 1;
  TCanvas& window = Form7->Canvas();
  window.SetPixel(right, kTop + 1, clRed);
  window.SetPixel(kLeft + 1, bottom, clRed);
  Form7->DessineOmbre();
  const TColor rightShadow = window.Pixel(right + 2, kTop + 3), lowShadow = window.Pixel(kLeft + 3, bottom + 2);
  EXPECT_EQ(rightShadow, Darker(Background(right + 2, kTop + 3)));
  EXPECT_EQ(lowShadow, Darker(Background(kLeft + 3, bottom + 2)));

  const TPixels pixels = PixelsOf(*Form7->CaptureTextPicture());
  ASSERT_EQ(pixels.Width, right + 3 - kLeft);
  ASSERT_EQ(pixels.Height, bottom + 1 - kTop);
  EXPECT_EQ(pixels.At(right + 2 - kLeft, 3), rightShadow);
}
