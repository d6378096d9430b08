// A card composed, saved, opened again in a fresh program and built: it plays to the same
// final picture as the card built before saving.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/GifFiles.h"
#include "support/PlacedText.h"
#include "support/TextFixtures.h"
#include "support/Waiting.h"

using authoring::Form1;
using authoring::TEventCells;

namespace {

constexpr int kWidth = 48, kHeight = 36;
const std::string kSuccess = "The card has been successfully created";

int Bands(int x, int y) { return (2 * x + y) / 6 % 16; }

// A program of its own, its player template beside it.
std::unique_ptr<TAuthoringSession> StartProgram(const std::string& folder) {
  auto program = std::make_unique<TAuthoringSession>();
  Form1->AppPath = folder;
  return program;
}

void BuildCardAt(TAuthoringSession& program, const std::string& path) {
  program.FileAnswers = {path};
  Form1->Button3.Click();
  EXPECT_EQ(program.BoxTexts(), std::vector<std::string>{kSuccess});
  program.Boxes.clear();
}

// A card played as a process of its own, which leaves its final picture in a file.
class TPlayedCard {
public:
  TPlayedCard(const std::string& card, const std::string& folder) : picture_(folder + "final.ppm") {
    ::mkdir(folder.c_str(), 0700);
    ::setenv(FinishedPictureVariable, picture_.c_str(), 1);
    running_ = std::make_unique<TRunningCard>(card, folder);
    ::unsetenv(FinishedPictureVariable);
  }
  // The final picture as a binary PPM, once the card has played to its end.
  std::string FinalPicture() {
    EXPECT_TRUE(WaitForFile(picture_, std::chrono::seconds(60))) << "a card did not finish";
    EXPECT_TRUE(running_->StopWith(SIGTERM));
    return FileExists(picture_) ? ReadWholeFile(picture_) : std::string();
  }

private:
  std::string picture_;
  std::unique_ptr<TRunningCard> running_;
};

}  // namespace

TEST(EventFileCard, CardBuiltFromTheOpenedFilePlaysToTheSameFinalPicture) {
  TPrivateFolder folder("eventfile-card-");
  WriteWholeFile(folder.Path() + "model.ex_", ReadWholeFile(PlayerPath()));
  const std::string gif = WriteBackground(folder, "sea.gif", kWidth, kHeight, SixteenColours(), Bands);
  const std::string bmp = folder.Path() + "sky.bmp";
  // Blue 90 everywhere: no pixel of it is black, the colour of the last text.
  WriteWholeFile(bmp, BmpBytes(kWidth, kHeight, [](int x, int y) { return RGB(x * 5, y * 7, 90); }));

  {
    auto program = StartProgram(folder.Path());
    authoring::TEventList& list = Form1->EventList;
    const std::vector<TEventCells> rows = {{"Open window", "None", "No transition", "1"},
                                           {"Background", gif, "Scroll Down", "1"},
                                           {"Text", "Happy\rBirthday\r", "Slide Up", "1"},
                                           {"Background", bmp, "Blinds", "1"},
                                           {"Text", "Hello\r", "Mosaic", "1"}};
    list.SetRowCount(1);
    list.SetRowCount(static_cast<int>(rows.size()) + 2);
    for (std::size_t i = 0; i < rows.size(); ++i) list.SetRow(static_cast<int>(i) + 1, rows[i]);
    PlaceText({3, "Happy\rBirthday\r", MakeFont("Arial", 11, clRed, {.Bold = true}), TAlignment::taCenter, false, 4, 6},
              gif);
    PlaceText({5, "Hello\r", MakeFont("Arial", 12, clBlack, {}), TAlignment::taLeftJustify, true, 9, 14}, bmp);
    BuildCardAt(*program, folder.Path() + "before.exe");
    program->FileAnswers = {folder.Path() + "card.wev"};
    Form1->Savescript1.Click();
  }
  {
    auto program = StartProgram(folder.Path());
    program->FileAnswers = {folder.Path() + "card.wev"};
    Form1->Openscript1.Click();
    EXPECT_TRUE(program->Boxes.empty());
    BuildCardAt(*program, folder.Path() + "after.exe");
  }

  TPlayedCard playedBefore(folder.Path() + "before.exe", folder.Path() + "play-before/");
  TPlayedCard playedAfter(folder.Path() + "after.exe", folder.Path() + "play-after/");
  const std::string before = playedBefore.FinalPicture();
  const std::string after = playedAfter.FinalPicture();
  const std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
  ASSERT_EQ(before.substr(0, header.size()), header);
  EXPECT_EQ(before.size(), header.size() + 3u * kWidth * kHeight);
  EXPECT_TRUE(after == before) << "the opened card ends on another picture";
  // The file kept all that the card carries: the two cards are one.
  EXPECT_TRUE(ReadWholeFile(folder.Path() + "after.exe") == ReadWholeFile(folder.Path() + "before.exe"));
  // The picture is the last background with the last text on it.
  bool black = false;
  for (std::size_t i = header.size(); i + 2 < before.size(); i += 3)
    black = black || (before[i] == 0 && before[i + 1] == 0 && before[i + 2] == 0);
  EXPECT_TRUE(black);
}
