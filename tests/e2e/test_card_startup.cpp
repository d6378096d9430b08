// Cards made from the real built player, run as processes of their own.
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/CardWriter.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"
#include "support/FinishedPicture.h"
#include "support/Waiting.h"

namespace fs = std::filesystem;

namespace {

const std::string kEmptyScript = "0\r\n0\r\n";  // nothing to play

// Contents that are easy to damage: since 7 and 256 share no factor, i * 7 cut to a byte runs
// through all 256 values, zero and line ends included, and repeats after 256 bytes. The second
// file is empty, and must still be extracted.
std::vector<TCardFile> SomeFiles() {
  std::string picture(5000, '\0');
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
  return {{"fond2.gif", picture}, {"Wave3.wav", ""}, {"Midi4.mid", "MThd and a tune"}};
}

// Takes its own copy of the list and adds the script last, giving the full set that a running card
// should extract.
std::vector<TCardFile> WithScript(std::vector<TCardFile> files, const std::string& script) {
  files.push_back({"script.txt", script});
  return files;
}

// Each test gets a new fixture and so a folder of its own, which holds both the card and what it
// extracts.
class CardStartupTest : public ::testing::Test {
protected:
  std::string Card(const std::string& name, const std::vector<TCardFile>& files, const std::string& script) {
    const std::string path = tmp.Path() + name;
    MakeCard(path, files, script);
    return path;
  }

  TPrivateFolder tmp{"card-startup-e2e-"};
};

}  // namespace

TEST_F(CardStartupTest, ListedFilesAppearAndGoWithTheCardOnEachSignal) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // Every pass writes the card again under the same name; the previous one has been stopped by
    // then.
    TRunningCard card(Card("card", SomeFiles(), kEmptyScript), tmp.Path());
    const std::string folder = card.PrivateFolder();
    ASSERT_FALSE(folder.empty());
    // Only the owner may read, write or enter the folder, which is mode 0700.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(card.WaitForFiles(WithScript(SomeFiles(), kEmptyScript)));
    EXPECT_FALSE(FileExists(folder + "Temp.txt"));
    EXPECT_TRUE(card.Running());  // it waits to be closed

    EXPECT_TRUE(card.StopWith(signal));
    EXPECT_FALSE(fs::exists(folder));
  }
}

TEST_F(CardStartupTest, TwoCardsRunningAtOnceKeepTheirOwnFiles) {
  // Both cards list the same file name with different contents, so a shared folder would show up
  // as one tune replacing the other.
  const std::vector<TCardFile> firstFiles = {{"Midi2.mid", "first tune"}};
  const std::vector<TCardFile> secondFiles = {{"Midi2.mid", "second tune"}};
  TRunningCard first(Card("first", firstFiles, "1\r\n1\r\n"), tmp.Path());
  ASSERT_TRUE(first.WaitForFiles(WithScript(firstFiles, "1\r\n1\r\n")));
  TRunningCard second(Card("second", secondFiles, "2\r\n2\r\n"), tmp.Path());
  ASSERT_TRUE(second.WaitForFiles(WithScript(secondFiles, "2\r\n2\r\n")));
  ASSERT_NE(first.PrivateFolder(), second.PrivateFolder());
  EXPECT_EQ(ReadWholeFile(first.PrivateFolder() + "Midi2.mid"), "first tune");  // not overwritten

  EXPECT_TRUE(first.StopWith(SIGTERM));
  EXPECT_FALSE(fs::exists(first.PrivateFolder()));
  // Closing the first card must remove its own folder only; the second still has its files with
  // their bytes.
  EXPECT_EQ(ReadWholeFile(second.PrivateFolder() + "Midi2.mid"), "second tune");
  EXPECT_EQ(ReadWholeFile(second.PrivateFolder() + "script.txt"), "2\r\n2\r\n");
  EXPECT_TRUE(second.StopWith(SIGTERM));
}

// A card that lists very many files takes seconds to extract them; a termination signal
// in the middle ends it at once, and what it wrote goes with it. The shipped player.
TEST_F(CardStartupTest, SignalInTheMiddleOfALongExtractionEndsTheCardAndLeavesNothing) {
  std::vector<TCardFile> files;
  for (int i = 0; i < 300000; ++i) files.push_back({"f" + std::to_string(i), ""});
  const std::string card = tmp.Path() + "card";
  MakeCard(card, files, kEmptyScript, ShippedPlayerPath());
  const std::string tmpDir = tmp.Path() + "tmp/";
  fs::create_directory(tmpDir);
  TRunningCard running(card, tmpDir);
  const std::string folder = running.PrivateFolder();
  ASSERT_FALSE(folder.empty());
  ASSERT_TRUE(WaitForFile(folder + "f1000", std::chrono::seconds(15)));
  ASSERT_FALSE(FileExists(folder + "script.txt")) << "the extraction is already over";

  ::kill(running.Pid(), SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return !running.Running(); }, std::chrono::seconds(2))) << "the card still runs";
  EXPECT_TRUE(running.StopWith(SIGKILL));  // it ended well, by itself
  EXPECT_FALSE(fs::exists(folder));
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(tmpDir))
    if (!entry.is_directory()) left.push_back(entry.path().string());  // Qt may leave its empty runtime folder
  EXPECT_TRUE(left.empty()) << left.size() << " files, as " << left.front();
}

// The test build's hook is the one place where a card would write outside its own
// folder: the player as it ships holds no test variable's name.
TEST(PlayerBinary, ShipsWithoutTheTestHook) {
  const std::string prefix = "ZANDREL_";
  ASSERT_TRUE(std::string(FinishedPictureVariable).starts_with(prefix));
  EXPECT_NE(ReadWholeFile(PlayerPath()).find(FinishedPictureVariable), std::string::npos) << "the test build";
  for (const char* name : {"model", "model.ex_"})
    EXPECT_EQ(ReadWholeFile(std::string(VELMORA_BIN_DIR) + "/" + name).find(prefix), std::string::npos) << name;
}

// A card is the player's bytes followed by its files, so a whole marker inside the player could be
// mistaken for the one that starts the files.
TEST(PlayerBinary, NeverHoldsTheStartMarkerInOnePiece) {
  const std::string marker = StartMarkerLine;
  for (const char* name : {"model", "model.ex_"}) {
    const std::string bytes = ReadWholeFile(std::string(VELMORA_BIN_DIR) + "/" + name);
    // An empty or cut-off file would pass the search for the marker without proving anything, so a
    // plausible size is required first.
    ASSERT_GT(bytes.size(), 10000u) << name;
    EXPECT_EQ(bytes.find(marker), std::string::npos) << name;
    EXPECT_NE(bytes.find("Fin du fichier "), std::string::npos) << name;  // its pieces are there
  }
}
