// The progress window as the program creates it.
#include <gtest/gtest.h>

#include "authoring/progr.h"
#include "support/AuthoringSession.h"

using namespace authoring;

// Checks the window before its first use, then its progress and text, and finally that it refuses
// to close.
TEST(ProgressWindow, HiddenToolWindowOnTopWithItsLabelAboveItsBar) {
  TAuthoringSession session;
  ASSERT_NE(Form9, nullptr);
  EXPECT_FALSE(Form9->Visible());
  EXPECT_EQ(Form9->Caption(), "Velmora");
  EXPECT_EQ(Form9->ClientWidth(), 235);
  EXPECT_EQ(Form9->ClientHeight(), 62);
  EXPECT_EQ(Form9->BorderStyle(), TBorderStyle::bsToolWindow);
  const TBorderIcons icons = Form9->BorderIcons();
  EXPECT_FALSE(icons.SystemMenu || icons.Minimize || icons.Maximize);
  EXPECT_EQ(Form9->FormStyle(), TFormStyle::fsStayOnTop);
  EXPECT_EQ(Form9->Position, TPosition::poScreenCenter);

  const TLabel& label = Form9->Label1;
  EXPECT_EQ(label.Caption(), "");
  EXPECT_EQ(label.Alignment(), TAlignment::taCenter);
  EXPECT_FALSE(label.AutoSize());
  EXPECT_EQ((std::vector<int>{label.Left(), label.Top(), label.Width(), label.Height()}), (std::vector<int>{0, 0, 235, 41}));
  const TProgressBar& bar = Form9->ProgressBar1;
  // The label ends at 41 and the bar runs from 46 to 46 + 16 = 62, the full client height, so a
  // gap of 5 lies between them.
  EXPECT_EQ((std::vector<int>{bar.Left(), bar.Top(), bar.Width(), bar.Height()}), (std::vector<int>{0, 46, 235, 16}));
  EXPECT_EQ(bar.Min(), 0);
  EXPECT_EQ(bar.Max(), 100);

  Form9->Progresse(45);
  // The '\r' characters divide the lines, and the leading one leaves the first line blank. The
  // caption must keep them unchanged.
  Form9->Labl("\rSaving Text...\rTransition #3");
  EXPECT_EQ(bar.Position(), 45);
  EXPECT_EQ(label.Caption(), "\rSaving Text...\rTransition #3");

  // The window starts hidden, so it has to be shown before a refused close can be seen.
  Form9->Show();
  Form9->CloseRequest();  // no close box, no Cancel button: the user cannot close it
  EXPECT_TRUE(Form9->Visible());
}
