// Splitting command lines, reading their numbers and telling their commands apart.
#include <gtest/gtest.h>

#include "platform/core/SysUtils.h"
#include "player/Sequencer.h"

namespace {

// The first colon ends the command and the second ends the middle field; the last field takes the
// rest, later colons included, so "t1:a:b:c" gives "t1", "a" and "b:c". With a single colon the
// middle field stays empty and the text after it is the last field. Without a colon the command is
// empty and the whole line lands in the last field, which is why such a line is later ignored.
// Spaces survive in every field.
TEST(SplitLine, CutsAtTheFirstTwoColonsAndTrimsNothing) {
  struct Case {
    std::string line;
    TScriptLine expected;
  };
  const Case cases[] = {
      // The lines of a card as the authoring program writes them.
      {"Midi:Midi5.mid", {"Midi", "", "Midi5.mid"}},
      {"s1: :1000,640,480", {"s1", " ", "1000,640,480"}},
      {"t5:fond2.gif:3000", {"t5", "fond2.gif", "3000"}},
      {"a2:Texte3.gif:2000,10,20", {"a2", "Texte3.gif", "2000,10,20"}},
      {"Wait:4000", {"Wait", "", "4000"}},
      {"t0:%:5000", {"t0", "%", "5000"}},
      // Lines that only the player meets.
      {"no colon at all", {"", "", "no colon at all"}},
      {"", {"", "", ""}},
      {":", {"", "", ""}},
      {"::", {"", "", ""}},
      {"b1:picture.bmp", {"b1", "", "picture.bmp"}},
      {"t1:a:b:c", {"t1", "a", "b:c"}},
      {" Wait : 10 ", {" Wait ", "", " 10 "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitLine(c.line), c.expected);
  }
}

// The second and third numbers may be negative, since a text picture's position can lie partly or
// wholly off the card.
TEST(SplitNumbers, ReadsThreeIntegersSeparatedByCommas) {
  EXPECT_EQ(SplitNumbers("1000,640,480"), (TLineNumbers{1000, 640, 480}));
  EXPECT_EQ(SplitNumbers("2000,-10,20"), (TLineNumbers{2000, -10, 20}));
  EXPECT_EQ(SplitNumbers("0,0,0"), (TLineNumbers{0, 0, 0}));
}

TEST(SplitNumbers, RejectsWhatIsNotThreeIntegers) {
  // Too few numbers, too many, and a blank after a comma all raise, so a malformed line stops the
  // script instead of running with guessed values.
  for (const char* field : {"1000,640", "1000", "", "1000,640,480,1", "1000, 640,480", "x,1,2"}) {
    SCOPED_TRACE(field);
    EXPECT_THROW(SplitNumbers(field), EConvertError);
  }
}

// "t123" reads only "12", and a minus sign uses up one of the two characters, as in "s-1". A bare
// letter leaves nothing to read and counts as 0, while text that is no number raises.
TEST(TransitionNumber, ReadsAtMostTheTwoCharactersAfterTheLetter) {
  struct Case {
    const char* command;
    int k;
  };
  for (const Case& c : {Case{"t5", 5}, Case{"t12", 12}, Case{"t123", 12}, Case{"s-1", -1}, Case{"t", 0},
                        Case{"s00", 0}, Case{"a7", 7}, Case{"s3", 3}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(TransitionNumber(c.command), c.k);
  }
  EXPECT_THROW(TransitionNumber("tx"), EConvertError);
}

// The exact "s0" must be tested before the general "s" prefix, or a plain resize would become a
// timed opening. "s00" also has the number 0 but is an opening, so the kind depends on the text,
// not on TransitionNumber.
TEST(ClassifyCommand, TestsInTheirOrderAndComparesCase) {
  struct Case {
    const char* command;
    TCommandKind kind;
  };
  const Case cases[] = {
      {"s0", TCommandKind::ckWindowSize},        {"s00", TCommandKind::ckWindowOpening},
      {"s1", TCommandKind::ckWindowOpening},     {"s-1", TCommandKind::ckWindowOpening},
      {"s", TCommandKind::ckWindowOpening},      {"Midi", TCommandKind::ckMusic},
      {"Wave", TCommandKind::ckSound},           {"Wait", TCommandKind::ckPause},
      {"b1", TCommandKind::ckShowPicture},       {"t5", TCommandKind::ckPictureEffect},
      {"t", TCommandKind::ckPictureEffect},      {"a2", TCommandKind::ckTextEffect},
      {"", TCommandKind::ckIgnored},             {"midi", TCommandKind::ckIgnored},
      {"wait", TCommandKind::ckIgnored},         {"WAIT", TCommandKind::ckIgnored},
      {"Midi ", TCommandKind::ckIgnored},        {"b2", TCommandKind::ckIgnored},
      {"S0", TCommandKind::ckIgnored},           {"T5", TCommandKind::ckIgnored},
      {"x", TCommandKind::ckIgnored},            {" t5", TCommandKind::ckIgnored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ClassifyCommand(c.command), c.kind);
  }
}

// One step lasts 50 ms: 1025 / 50 gives 20 and drops 25 ms. 49 gives 0 and -500 gives -10, both
// raised to 1, because effects count down from the step count to 1 and the fade divides by it.
TEST(StepsFor, DropsTheRemainderAndNeverGivesFewerThanOneStep) {
  struct Case {
    int ms;
    int steps;
  };
  for (const Case& c : {Case{1000, 20}, Case{1025, 20}, Case{3000, 60}, Case{50, 1}, Case{49, 1}, Case{0, 1},
                        Case{-500, 1}, Case{100000, 2000}}) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(StepsFor(c.ms), c.steps);
  }
}

// 1 is the smallest length kept as it is; 0 and below are replaced by the script tick's interval.
TEST(PauseInterval, GoesOnAtTheNextScriptTickWhenNotPositive) {
  EXPECT_EQ(PauseInterval(4000), 4000);
  EXPECT_EQ(PauseInterval(1), 1);
  EXPECT_EQ(PauseInterval(0), ScriptTickInterval);
  EXPECT_EQ(PauseInterval(-20), ScriptTickInterval);
}

}  // namespace
