// A card with every transition, played to its end by the built player: its final card
// picture, which the player leaves in a file that the test names, is the last background
// with the last text picture at its place.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/GifFixtures.h"
#include "support/Waiting.h"

namespace {

constexpr int kW = 40, kH = 30;

// The fixtures' colour table: entry i is (i, 2i, 3i) modulo 256.
std::uint32_t TableColour(int i) {
  return (static_cast<std::uint32_t>(i & 255) << 16) | (static_cast<std::uint32_t>((2 * i) & 255) << 8) |
         static_cast<std::uint32_t>((3 * i) & 255);
}

struct TIndexPicture {
  int Width = 0, Height = 0;
  int Seed = 0;
  int Index(int x, int y) const { return (x * 5 + y * 3 + Seed) & 255; }
};

std::string Gif(const TIndexPicture& p) {
  TGiflibImage image;
  image.Width = p.Width;
  image.Height = p.Height;
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) image.Pixels.push_back(static_cast<std::uint8_t>(p.Index(x, y)));
  TGiflibFile file;
  file.ScreenWidth = p.Width;
  file.ScreenHeight = p.Height;
  file.Images.push_back(image);
  return GiflibEncode(file);
}

}  // namespace

TEST(CardTransitionsEndToEnd, EveryTransitionPlaysAndTheLastPictureStandsWhole) {
  TPrivateFolder tmp{"card-transitions-e2e-"};
  std::vector<TCardFile> files;
  std::ostringstream script;
  script << kW << "\r\n" << kH << "\r\n" << "s0: :0," << kW << "," << kH << "\r\n";
  // One background for each picture code, of several sizes; 100 ms is two steps.
  for (int code = 1; code <= 13; ++code) {
    const std::string name = "fond" + std::to_string(code) + ".gif";
    files.push_back({name, Gif({kW + (code % 3) - 1, kH - (code % 2), code * 11})});
    script << "t" << code << ":" << name << ":100\r\n";
  }
  // One text picture for each text code, some partly off the card.
  for (int code = 1; code <= 8; ++code) {
    const std::string name = "Texte" + std::to_string(code) + ".gif";
    files.push_back({name, Gif({12, 7, 100 + code})});
    script << "a" << code << ":" << name << ":100," << (code * 7 - 10) << "," << (code * 4 - 3) << "\r\n";
  }
  const TIndexPicture last{kW, kH, 77}, text{15, 9, 200};
  const int textX = 6, textY = 11;
  files.push_back({"fond14.gif", Gif(last)});
  files.push_back({"Texte9.gif", Gif(text)});
  script << "t5:fond14.gif:100\r\n" << "a1:Texte9.gif:150," << textX << "," << textY << "\r\n";

  const std::string card = tmp.Path() + "card";
  MakeCard(card, files, script.str());
  const std::string picturePath = tmp.Path() + "final.ppm";
  ::setenv(FinishedPictureVariable, picturePath.c_str(), 1);
  TRunningCard running(card, tmp.Path());
  ::unsetenv(FinishedPictureVariable);

  ASSERT_TRUE(WaitForFile(picturePath, std::chrono::seconds(30))) << "the card did not finish";
  const TPpm final = ReadPpm(picturePath);
  ASSERT_EQ(final.Width, kW);
  ASSERT_EQ(final.Height, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int tx = x - textX, ty = y - textY;
      const bool onText = tx >= 0 && ty >= 0 && tx < text.Width && ty < text.Height;
      const int index = onText ? text.Index(tx, ty) : last.Index(x, y);
      ASSERT_EQ(final.Rgb(x, y), TableColour(index)) << x << "," << y;
    }
  EXPECT_TRUE(running.Running());  // the card stays until it is closed
  EXPECT_TRUE(running.StopWith(SIGTERM));
}
