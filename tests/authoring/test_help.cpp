// The help: its contents page shown in a window of the program, or a message naming a
// help file that is missing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>

#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/AuthoringSession.h"

using namespace authoring;

namespace {

QTextBrowser* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* browser = w->findChild<QTextBrowser*>(); browser && w->isVisible()) return browser;
  return nullptr;
}

}  // namespace

TEST(Help, ContentsAndF1ShowTheContentsPageOrNameTheMissingFile) {
  TAuthoringSession session;
  // The test programs lie apart from the help beside Velmora: first the missing file.
  session.App.HelpFile = "No Such Help.hlp";
  Form1->Content2.Click();
  ASSERT_EQ(session.Boxes.size(), 1u);
  EXPECT_EQ(session.Boxes[0].Caption, "Information");
  EXPECT_NE(session.Boxes[0].Text.find("No Such Help.html"), std::string::npos);
  EXPECT_EQ(HelpWindow(), nullptr);
}

TEST(Help, ContentsShowsTheShippedHelpInAWindowOfTheProgram) {
  TAuthoringSession session;
  // The help ships beside Velmora; the test program reads it from its own folder.
  const std::string exe = ExeName();
  const std::string copy = exe.substr(0, exe.rfind('/') + 1) + "Help Under Test.html";
  WriteWholeFile(copy, ReadWholeFile(std::string(VELMORA_BIN_DIR) + "/WEV Help.html"));
  session.App.HelpFile = "Help Under Test.hlp";
  Form1->Help1.Click();  // F1
  EXPECT_TRUE(session.Boxes.empty());
  QTextBrowser* help = HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->documentTitle().toStdString(), "Velmora help");
  EXPECT_TRUE(help->toPlainText().contains("How to make a card"));
  DeleteFile(copy);
}
