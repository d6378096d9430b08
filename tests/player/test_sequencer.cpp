// The script sequencer of the card window, driven tick by tick through its handlers.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/CardFixtures.h"
#include "support/GifFiles.h"
#include "support/MediaFiles.h"

namespace {

class SequencerTest : public ::testing::Test {
protected:
  SequencerTest() {
    SetMessageBoxHandler([this](const TMessageBox& box) {
      boxes.push_back(box);
      return 0;
    });
  }
  ~SequencerTest() override { SetMessageBoxHandler(nullptr); }

  // A form started on a card whose script has the given command lines after its size.
  TForm1& Start(const std::vector<std::string>& lines, std::vector<TCardFile> files = {},
               const std::string& size = "8\r\n6\r\n") {
    std::string script = size;
    for (const std::string& line : lines) script += line + "\r\n";
    files.push_back({"script.txt", script});
    const std::string card = work.Path() + "card";
    WriteWholeFile(card, CardBytes("player code\r\n", files));
    form = std::make_unique<TForm1>(card);
    form->FormCreate(form.get());
    return *form;
  }

  void ScriptTick() { form->Timer1Timer(&form->Timer1); }
  void EffectTicks(int count) {
    for (int i = 0; i < count; ++i) form->Timer2Timer(&form->Timer2);
  }

  void ExpectPause(int interval) {
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(form->Timer1.Interval(), interval);
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_FALSE(form->RunLines);
    EXPECT_TRUE(form->ScriptAlive);
  }
  void ExpectEffect(int code, int steps) {
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_TRUE(form->Timer2.Enabled());
    EXPECT_EQ(form->Timer2.Interval(), 50);
    EXPECT_EQ(form->EffectCode, code);
    EXPECT_EQ(form->StepCount, steps);
    EXPECT_EQ(form->StepCounter, steps);
  }
  void ExpectEnded() {
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_FALSE(form->ScriptAlive);
  }

  TApplication app;
  TPrivateFolder work{"sequencer-test-"};
  std::unique_ptr<TForm1> form;
  std::vector<TMessageBox> boxes;
};

TEST_F(SequencerTest, LinesThatNeedNoTimeAllRunInTheFirstTick) {
  Start({"Midi:tune.mid", "Wave:ding.wav", "", "no colon", "unknown:x:y", "s0: :1000,64,48"}, [&] {
    WriteMidiFile(work.Path() + "tune.mid", 2000);
    WriteWaveFile(work.Path() + "ding.wav", 2000);
    return std::vector<TCardFile>{{"tune.mid", ReadWholeFile(work.Path() + "tune.mid")},
                                  {"ding.wav", ReadWholeFile(work.Path() + "ding.wav")}};
  }());
  const int left = form->Left();
  const int top = form->Top();
  ScriptTick();
  ExpectEnded();
  EXPECT_EQ(form->LineIndex, 6);
  EXPECT_EQ(form->MediaPlayer1.FileName, form->TempFolder + "tune.mid");
  EXPECT_EQ(form->MediaPlayer2.FileName, form->TempFolder + "ding.wav");
  EXPECT_EQ(form->MediaPlayer1.Mode(), TMPModes::mpPlaying);
  EXPECT_EQ(form->MediaPlayer2.Mode(), TMPModes::mpPlaying);
  // s0 sizes the client area and leaves the top-left corner where it was.
  EXPECT_EQ(form->ClientWidth(), 64);
  EXPECT_EQ(form->ClientHeight(), 48);
  EXPECT_EQ(form->Left(), left);
  EXPECT_EQ(form->Top(), top);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SequencerTest, AnEmptyScriptEndsAtItsFirstTick) {
  Start({});
  ScriptTick();
  ExpectEnded();
  EXPECT_EQ(form->LineIndex, 0);
  ScriptTick();  // a later tick runs nothing
  ExpectEnded();
}

TEST_F(SequencerTest, APauseHandsOverToTheScriptTimerWithItsLength) {
  Start({"Wait:4000", "s0: :0,20,10"});
  ScriptTick();
  ExpectPause(4000);
  EXPECT_EQ(form->LineIndex, 1);
  ScriptTick();
  ExpectEnded();
  EXPECT_EQ(form->ClientWidth(), 20);
}

TEST_F(SequencerTest, APauseAsTheLastLineEndsNothingButTheScript) {
  Start({"Wait:4000"});
  ScriptTick();
  ExpectEnded();
  EXPECT_EQ(form->Timer1.Interval(), 4000);
}

TEST_F(SequencerTest, APauseOfNoLengthGoesOnAtTheNextScriptTick) {
  for (const char* line : {"Wait:0", "Wait:-5"}) {
    SCOPED_TRACE(line);
    Start({line, "Wait:100"});
    ScriptTick();
    ExpectPause(10);
  }
}

TEST_F(SequencerTest, AWindowOpeningLineStartsItsEffectFromTheWindowsCentre) {
  Start({"s1: :1000,640,480"});
  form->SetLeft(100);
  form->SetTop(50);
  form->SetWidth(31);
  form->SetHeight(21);
  ScriptTick();
  ExpectEffect(201, 20);
  EXPECT_EQ(form->TargetWidth, 640);
  EXPECT_EQ(form->TargetHeight, 480);
  EXPECT_EQ(form->CentreX, 100 + 15);
  EXPECT_EQ(form->CentreY, 50 + 10);
  // The effect tick hands each step to the opening's procedure.
  EffectTicks(20);
  EXPECT_EQ(form->Width(), 640);
  EXPECT_EQ(form->Height(), 480);
  EXPECT_TRUE(form->Timer1.Enabled());
}

TEST_F(SequencerTest, CodesWithoutAProcedureDrawNothingButTakeTheirSteps) {
  struct Case {
    const char* line;
    int code;
    int steps;
  };
  for (const Case& c : {Case{"s-1: :1000,640,480", 199, 20}, Case{"s00: :1025,640,480", 200, 20},
                        Case{"s5: :49,640,480", 205, 1}, Case{"s00: :-300,640,480", 200, 1}}) {
    SCOPED_TRACE(c.line);
    Start({c.line, "Wait:700", "s0: :0,1,1"});
    ASSERT_EQ(TForm1::EffectProcedure(c.code), nullptr);
    const TRect bounds = Rect(form->Left(), form->Top(), form->Width(), form->Height());
    ScriptTick();
    ExpectEffect(c.code, c.steps);
    EffectTicks(c.steps - 1);
    EXPECT_TRUE(form->Timer2.Enabled());
    EXPECT_EQ(form->StepCounter, 1);
    EffectTicks(1);
    // The effect has ended: the script timer takes over at 10 ms.
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(form->Timer1.Interval(), 10);
    // The window stays a dot at the screen centre.
    EXPECT_EQ(Rect(form->Left(), form->Top(), form->Width(), form->Height()), bounds);
    // A pause right after the effect counts its own length from the next script tick.
    ScriptTick();
    ExpectPause(700);
  }
}

TEST_F(SequencerTest, AnEffectAsTheLastLineRunsToItsEndAndThenNothingRuns) {
  Start({"s00: :100,0,0"});
  ScriptTick();
  EXPECT_FALSE(form->ScriptAlive);
  EXPECT_TRUE(form->Timer2.Enabled());
  EffectTicks(2);
  EXPECT_TRUE(form->Timer1.Enabled());
  ScriptTick();
  ExpectEnded();
  EXPECT_EQ(form->LineIndex, 1);
}

TEST_F(SequencerTest, TwoMusicLinesInARowLeaveOnlyTheSecondPlaying) {
  WriteMidiFile(work.Path() + "a.mid", 3000);
  WriteMidiFile(work.Path() + "b.mid", 3000);
  Start({"Midi:Midi2.mid", "Midi:Midi3.mid"}, {{"Midi2.mid", ReadWholeFile(work.Path() + "a.mid")},
                                                {"Midi3.mid", ReadWholeFile(work.Path() + "b.mid")}});
  ScriptTick();
  EXPECT_EQ(form->MediaPlayer1.FileName, form->TempFolder + "Midi3.mid");
  EXPECT_EQ(form->MediaPlayer1.Mode(), TMPModes::mpPlaying);
  EXPECT_EQ(form->MediaPlayer2.Mode(), TMPModes::mpNotReady);
}

// What the timer's own handling does with an error: the default error box.
TEST_F(SequencerTest, AFailingLineStopsTheScriptAtThatLine) {
  struct Case {
    const char* line;
    const char* inMessage;
  };
  for (const Case& c : {Case{"Midi:missing.mid", "missing.mid"}, Case{"Wave:missing.wav", "missing.wav"},
                        Case{"Wait:soon", "'soon' is not a valid integer value"},
                        Case{"s1: :1000,640", "'' is not a valid integer value"},
                        // Sizes beyond the picture limit, refused before the window changes.
                        Case{"s0: :0,30000,30000", "size 30000 x 30000 is beyond the limit"},
                        Case{"s1: :1000,16000,16000", "size 16000 x 16000 is beyond the limit"},
                        Case{"s2: :1000,1,2147483647", "size 1 x 2147483647 is beyond the limit"},
                        Case{"s0: :0,-2147483648,0", "size -2147483648 x 0 is beyond the limit"},
                        // Names that would leave the private folder.
                        Case{"t1:../../../../dev/zero:100", "'../../../../dev/zero' is not the name of a file"},
                        Case{"t1::100", "'' is not the name of a file"},
                        Case{"a1:..:100,0,0", "'..' is not the name of a file"},
                        Case{"b1:.", "'.' is not the name of a file"},
                        Case{"Midi:/dev/zero", "'/dev/zero' is not the name of a file"},
                        Case{"Wave:sub\\ding.wav", "'sub\\ding.wav' is not the name of a file"},
                        Case{"Wave:", "'' is not the name of a file"}}) {
    SCOPED_TRACE(c.line);
    Start({"s0: :0,10,10", c.line, "s0: :0,30,30"});
    boxes.clear();
    RunHandler([this] { ScriptTick(); });
    EXPECT_EQ(form->LineIndex, 1);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(form->ClientWidth(), 10);  // the line after it never ran
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Type, TMsgDlgType::mtError);
    EXPECT_NE(boxes[0].Text.find(c.inMessage), std::string::npos) << boxes[0].Text;
  }
}

// Real timers: each pause runs the next line only once its whole length has passed,
// counted from the tick that ran the pause. Lengths off the round numbers, where a
// coarse timer would round its deadline down.
TEST_F(SequencerTest, APauseNeverEndsBeforeItsTime) {
  const std::vector<int> pauses = {137, 111, 163, 123, 149, 117, 131, 157};
  std::vector<std::string> lines;
  for (const int ms : pauses) lines.push_back("Wait:" + std::to_string(ms));
  lines.push_back("s0: :0,20,10");
  Start(lines);
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> ticks;
  form->Timer1.OnTimer = [&](TObject* sender) {
    ticks.push_back(Clock::now());
    form->Timer1Timer(sender);
  };
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (form->ScriptAlive && Clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_FALSE(form->ScriptAlive);
  ASSERT_EQ(ticks.size(), pauses.size() + 1);
  for (std::size_t i = 0; i < pauses.size(); ++i)
    EXPECT_GE(ticks[i + 1] - ticks[i], std::chrono::milliseconds(pauses[i])) << "pause " << i;
}

// A window opening far beyond what a window can hold fails in its step; the card stops
// there with one error box instead of one every 50 ms. (A script line cannot ask for such
// a window: its size is refused at the line.)
TEST_F(SequencerTest, AFailingEffectStepStopsTheScript) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer aborts on the impossible allocation instead of raising";
#endif
  Start({"s1: :50,640,480", "s0: :0,30,30"});
  ScriptTick();
  form->TargetWidth = form->TargetHeight = 99999999;
  boxes.clear();
  RunHandler([this] { EffectTicks(1); });
  EXPECT_FALSE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Timer2.Enabled());
  EXPECT_EQ(form->LineIndex, 1);
  EXPECT_EQ(boxes.size(), 1u);
}

// The pictures of a small card: a background half red, half blue, and a green text.
const TColor clRedish = 0x000000FF;
const TColor clBluish = 0x00FF0000;
const TColor clGreenish = 0x0000FF00;

std::vector<TCardFile> CardPictures() {
  return {{"fond2.gif", GifBytes(8, 6, {clRedish, clBluish}, [](int x, int) { return x < 4 ? 0 : 1; })},
          {"Texte3.gif", GifBytes(2, 2, {clGreenish, clWhite}, [](int, int) { return 0; })},
          {"bad.gif", "GIF87a and then nothing that a GIF holds"}};
}

TEST_F(SequencerTest, PictureLinesLoadTheirPicturesAndStartTheirEffects) {
  Start({"t5:fond2.gif:3000", "a2:Texte3.gif:2000,1,2", "t0:%:5000"}, CardPictures());
  ScriptTick();
  ExpectEffect(5, 60);
  EXPECT_EQ(form->LastPictureName, "fond2.gif");
  ASSERT_TRUE(form->NewPicture);
  EXPECT_EQ(form->NewPicture->Width(), 8);
  EXPECT_EQ(form->NewPicture->Height(), 6);
  EXPECT_EQ(form->NewPicture->PixelFormat(), form->PicturePixelFormat);
  EXPECT_EQ(form->NewPicture->GetPixel(0, 0), clRedish);
  EXPECT_EQ(form->NewPicture->GetPixel(7, 5), clBluish);
  EXPECT_EQ(form->WorkBitmap->Width(), 8);
  EXPECT_EQ(form->WorkBitmap->Height(), 6);
  EXPECT_EQ(form->WorkBitmap->PixelFormat(), form->PicturePixelFormat);
  EXPECT_TRUE(form->GifFile);

  EffectTicks(60);
  ScriptTick();
  ExpectEffect(102, 40);
  EXPECT_EQ(form->SpriteX, 1);
  EXPECT_EQ(form->SpriteY, 2);
  ASSERT_TRUE(form->Sprite);
  EXPECT_EQ(form->Sprite->Width(), 2);
  EXPECT_EQ(form->Sprite->GetPixel(1, 1), clGreenish);
  EXPECT_EQ(form->Sprite->PixelFormat(), form->PicturePixelFormat);

  EffectTicks(40);
  const TBitmap* before = form->NewPicture.get();
  ScriptTick();
  // "%" loads the last named picture again, into a new bitmap.
  ExpectEffect(0, 100);
  EXPECT_EQ(form->LastPictureName, "fond2.gif");
  EXPECT_NE(form->NewPicture.get(), before);
  EXPECT_EQ(form->NewPicture->GetPixel(7, 0), clBluish);
}

TEST_F(SequencerTest, APictureThatCannotBeShownStopsTheScriptAtItsLine) {
  for (const char* line : {"t5:nothere.gif:1000", "t5:bad.gif:1000", "t1:%:1000", "a1:nothere.gif:1000,0,0",
                           "a1:bad.gif:1000,0,0", "b1:nothere.bmp", "b1:card.wmf", "b1:card.emf", "b1:card.png"}) {
    SCOPED_TRACE(line);
    Start({"s0: :0,10,10", line, "s0: :0,30,30"}, CardPictures());
    boxes.clear();
    RunHandler([this] { ScriptTick(); });
    EXPECT_EQ(form->LineIndex, 1);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(form->ClientWidth(), 10);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].Text.empty());
  }
}

// A 2 x 2 icon of 32-bit pixels, bottom-up: opaque green but for a transparent top-left.
std::string IconBytes() {
  std::string b;
  auto put = [&b](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) b.push_back(static_cast<char>(value >> (8 * i)));
  };
  put(0, 2), put(1, 2), put(1, 2);                          // an icon directory of one image
  put(2, 1), put(2, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2), put(40 + 16 + 8, 4), put(22, 4);
  put(40, 4), put(2, 4), put(4, 4), put(1, 2), put(32, 2);  // its bitmap header, height doubled
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int pixel = 0; pixel < 4; ++pixel) put(pixel == 2 ? 0x00000000u : 0xFF00FF00u, 4);
  put(0, 4), put(0x80, 4);  // the mask, bottom row first: the top-left pixel is transparent
  return b;
}

TEST_F(SequencerTest, ShowingAPictureReplacesTheCardPictureAtOnce) {
  const std::string bmp = BmpBytes(3, 2, [](int x, int y) { return x == 2 && y == 1 ? clGreenish : clBluish; });
  std::vector<TCardFile> files = CardPictures();
  files.push_back({"photo.bmp", bmp});
  files.push_back({"mark.ico", IconBytes()});
  for (const char* line : {"b1:photo.bmp", "b1:fond2.gif", "b1:mark.ico"}) {
    SCOPED_TRACE(line);
    Start({line, "Wait:100", "s0: :0,1,1"}, files);
    ScriptTick();
    ExpectPause(100);  // the picture line went on at once
    const TBitmap& card = form->Image1.Picture();
    if (std::string(line) == "b1:photo.bmp") {
      EXPECT_EQ(card.Width(), 3);
      EXPECT_EQ(card.GetPixel(2, 1), clGreenish);
      EXPECT_EQ(card.GetPixel(0, 0), clBluish);
    } else if (std::string(line) == "b1:fond2.gif") {
      EXPECT_EQ(card.Width(), 8);
      EXPECT_EQ(card.GetPixel(7, 5), clBluish);
    } else {
      // A transparent pixel shows the white of a new card.
      EXPECT_EQ(card.Width(), 2);
      EXPECT_EQ(card.GetPixel(0, 0), clWhite);
      EXPECT_EQ(card.GetPixel(1, 0), clGreenish);
      EXPECT_EQ(card.GetPixel(1, 1), clGreenish);
    }
  }
}

// What a text-picture transition drew on the window becomes part of the card picture.
TEST_F(SequencerTest, TextEffectsEndByCopyingTheWindowIntoTheCardPicture) {
  struct Case {
    const char* line;
    bool copied;
  };
  for (const Case& c : {Case{"a9:Texte3.gif:100,6,4", true}, Case{"a0:Texte3.gif:100,6,4", false},
                        Case{"t0:fond2.gif:100", false}}) {
    SCOPED_TRACE(c.line);
    Start({"s0: :0,8,6", c.line}, CardPictures());
    ScriptTick();
    EffectTicks(1);
    form->Canvas().SetPixel(3, 3, clRedish);
    EffectTicks(1);
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(form->Image1.Picture().GetPixel(3, 3), c.copied ? clRedish : clWhite);
  }
}

// 107 and 108 draw into the card picture itself; the window is repainted before the
// copy, so the copy cannot bring back what the window showed before their last step.
TEST_F(SequencerTest, TheLastStepOfTheCardPictureTextEffectsSurvivesTheCopy) {
  for (const char* line : {"a7:Texte3.gif:100,6,4", "a8:Texte3.gif:100,6,4"}) {
    SCOPED_TRACE(line);
    Start({"s0: :0,8,6", line}, CardPictures());
    ScriptTick();
    EffectTicks(1);
    form->Image1.Canvas().SetPixel(0, 0, clRedish);  // as if the last step drew it
    form->Canvas().SetPixel(0, 0, clBluish);         // what the window showed before
    EffectTicks(1);
    EXPECT_EQ(form->Image1.Picture().GetPixel(0, 0), clRedish);
  }
}

}  // namespace

namespace {

// A background of 20 x 10 pixels, each of its own colour: 200 colours spread over the
// colour cube, more than a palette made from a white card alone could hold.
constexpr int kManyW = 20, kManyH = 10;
TColor ManyColour(int i) {
  return RGB(static_cast<std::uint8_t>(i * 37 % 256), static_cast<std::uint8_t>(i * 91 % 256),
             static_cast<std::uint8_t>(i * 13 % 256));
}
std::vector<TCardFile> ManyColourPictures() {
  std::vector<TColor> colours(256, clWhite);
  for (int i = 0; i < kManyW * kManyH; ++i) colours[static_cast<std::size_t>(i)] = ManyColour(i);
  const auto index = [](int x, int y) { return y * kManyW + x; };
  return {{"fond2.gif", GifBytes(kManyW, kManyH, colours, index)},
          {"Texte3.gif", GifBytes(kManyW, kManyH, colours, index)}};
}

int ChannelError(TColor a, TColor b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

}  // namespace

// On a screen of 8 bits the card picture turns 8-bit at the first effect tick, while it
// is still white: what comes after must find colours near its own, not white and black.
// The default palette's cube is 51 levels a step, so no channel is more than 25 off.
TEST_F(SequencerTest, OnAnEightBitScreenPicturesKeepColoursNearTheirOwn) {
  for (const char* line : {"t13:fond2.gif:100", "t1:fond2.gif:100", "a1:Texte3.gif:100,0,0"}) {
    SCOPED_TRACE(line);
    Start({"s0: :0,20,10", line}, ManyColourPictures(), "20\r\n10\r\n");
    form->PicturePixelFormat = TPixelFormat::pf8bit;
    ScriptTick();
    EffectTicks(form->StepCount);
    const TBitmap& card = form->Image1.Picture();
    ASSERT_EQ(card.PixelFormat(), TPixelFormat::pf8bit);
    int worst = 0;
    for (int y = 0; y < kManyH; ++y)
      for (int x = 0; x < kManyW; ++x) worst = std::max(worst, ChannelError(card.GetPixel(x, y), ManyColour(y * kManyW + x)));
    EXPECT_LE(worst, 25);
  }
}

// Positions at the far end of the int range: the text picture lies off the card, every
// step draws nothing there, and no sum of a position and an offset overflows.
TEST_F(SequencerTest, TextPicturesAtTheEndsOfTheIntRangeStayOffTheCard) {
  for (int k = 1; k <= 8; ++k)
    for (const char* at : {"2147483647,0", "0,2147483647", "2147483647,2147483647", "-2147483648,-2147483648"}) {
      const std::string line = "a" + std::to_string(k) + ":Texte3.gif:200," + at;
      SCOPED_TRACE(line);
      Start({"s0: :0,8,6", line}, CardPictures());
      ScriptTick();
      EffectTicks(form->StepCount);
      EXPECT_TRUE(form->Timer1.Enabled());  // the effect ran to its end
      const TBitmap& card = form->Image1.Picture();
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(card.GetPixel(x, y), clWhite) << x << "," << y;
    }
}
