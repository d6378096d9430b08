// Velmora as a program of its own: its work folder goes however its main window closes.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"

namespace fs = std::filesystem;

TEST(VelmoraProgram, EachSignalClosesTheMainWindowAndTheWorkFolderGoes) {
  TPrivateFolder tmp("velmora-program-e2e-");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TRunningCard velmora(std::string(VELMORA_BIN_DIR) + "/Velmora", tmp.Path(), authoring::TForm1::WorkFolderPrefix);
    const std::string folder = velmora.PrivateFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    WriteWholeFile(folder + "script.txt", "0\r\n0\r\n");  // as a build would leave it
    EXPECT_TRUE(velmora.Running());
    EXPECT_TRUE(velmora.StopWith(signal));
    EXPECT_FALSE(fs::exists(folder));
  }
}
