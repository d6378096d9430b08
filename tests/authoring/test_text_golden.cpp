// A text picture against a reviewed golden picture: a fixed background, an "Arial" text
// with its font, colour, alignment and shadow, placed through the dialogs as a user does.
//
// To write the golden picture again after a deliberate change, run
//   VELMORA_UPDATE_GOLDEN=1 build/tests/authoring_test_text_golden
// and look at tests/authoring/golden/text_picture.gif before committing it.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "authoring/Previews.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "support/AuthoringSession.h"
#include "support/TextFixtures.h"

using namespace authoring;

namespace {

const std::string kGolden = std::string(VELMORA_SOURCE_DIR) + "/tests/authoring/golden/text_picture.gif";

// Sixteen colours in squares of 8 pixels, stepping along the diagonals.
int Squares(int x, int y) { return (x / 8 + y / 8) % 16; }

// Shows the text dialog for an insertion after a background row, as Insert and the
// chooser do, and places its text at (x, y).
std::unique_ptr<TGifFile> PlacedTextPicture(const std::string& background, int x, int y) {
  TEventList& list = Form1->EventList;
  list.EditMode = false;
  list.EditRow = 2;
  list.PlaceRow({Kind::Background, background, "Blinds", "1"});
  Form1->Button1Click(nullptr);
  Form10->Button2Click(nullptr);

  TFont font;
  font.Name = "Arial";
  font.Size = 16;
  font.Color = RGB(200, 30, 60);
  font.Style.Bold = true;
  font.Style.Italic = true;
  TForm3& dialog = *Form3;
  dialog.Memo1.SetFont(font);
  dialog.Memo1.AddLine("Velmora");
  dialog.Memo1.AddLine("Greetings & more!");
  dialog.RadioButton2.SetChecked(true);
  dialog.RadioButton2Click(nullptr);
  dialog.CheckBox1.SetChecked(true);
  dialog.ComboBox1.SetItemIndex(1);
  dialog.Button2Click(nullptr);
  Form7->Image1MouseMove(&Form7->Image1, {}, x, y);
  Form7->Image1MouseDown(&Form7->Image1, TMouseButton::mbLeft, {}, x, y);
  return std::unique_ptr<TGifFile>(static_cast<TGifFile*>(list.TakeObject(TColumn::Data, 3).release()));
}

}  // namespace

TEST(TextGolden, PlacedTextMatchesTheGoldenPicture) {
  TAuthoringSession session;
  TPrivateFolder folder("text-golden-");
  const std::string background = WriteBackground(folder, "back.gif", 200, 80, SixteenColours(), Squares);
  const std::unique_ptr<TGifFile> picture = PlacedTextPicture(background, 12, 9);
  ASSERT_NE(picture, nullptr);

  if (std::getenv("VELMORA_UPDATE_GOLDEN")) {
    picture->SaveToFile(kGolden);
    GTEST_SKIP() << "wrote " << kGolden << ": review it before committing";
  }
  ASSERT_TRUE(FileExists(kGolden)) << kGolden;
  TGifFile golden;
  golden.LoadFromFile(kGolden);
  const TPixels expected = PixelsOf(golden), actual = PixelsOf(*picture);
  ASSERT_EQ(actual.Width, expected.Width);
  ASSERT_EQ(actual.Height, expected.Height);
  int differing = 0;
  for (int y = 0; y < actual.Height; ++y)
    for (int x = 0; x < actual.Width; ++x)
      if (actual.At(x, y) != expected.At(x, y) && ++differing <= 5)
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << actual.At(x, y) << " instead of "
                      << expected.At(x, y);
  EXPECT_EQ(differing, 0);
}
