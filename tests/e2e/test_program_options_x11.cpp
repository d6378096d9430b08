// Neither program has a command-line option: Qt's own options, given on a card's or on
// Velmora's command line, change nothing. Started with "-platform offscreen" on a
// private X server, each still opens its real window there.
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/menu.h"
#include "platform/core/FileUtils.h"
#include "support/CardFixtures.h"
#include "support/X11Session.h"

TEST(ProgramOptionsX11, QtOptionsOnTheCommandLineChangeNothing) {
  if (!TXvfb::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  TPrivateFolder work("program-options-x11-");
  const std::string card = work.Path() + "card";
  MakeCard(card, {}, "8\r\n6\r\ns0: :0,8,6\r\nWait:60000\r\n", ShippedPlayerPath());
  struct Case {
    const char* what;
    std::string program;
    std::string title;
    std::string folderPrefix;
  };
  const std::vector<Case> cases = {
      {"a card of the shipped player", card, "Zandrel", {}},  // the player's own folder prefix
      {"Velmora", std::string(VELMORA_BIN_DIR) + "/Velmora", "Velmora", authoring::TForm1::WorkFolderPrefix},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TXvfb x(640, 480);
    // The program talks to the private server; this test's own application stays offscreen.
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    TRunningCard running(c.program, work.Path(), c.folderPrefix, {"-platform", "offscreen"});
    unsetenv("DISPLAY");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_FALSE(x.FindWindow(c.title, 15000).empty()) << "no window on the X server";
    EXPECT_TRUE(running.StopWith(SIGTERM));
  }
}
