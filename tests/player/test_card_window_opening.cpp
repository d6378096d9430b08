/*
 * Checks the arithmetic of the opening effects on plain numbers, without a window. Step turns an
 * effect, a target and a position in the countdown into four bound settings, and the table
 * compares both their values and their order. The centre, fraction and rounding helpers are also
 * checked alone, with exact equality throughout. The last test takes the first case where two
 * precisions round differently and passes it back through Step.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "player/WindowOpening.h"
#include "support/OpeningRoundingSearch.h"

using namespace WindowOpening;

namespace {

// Step counts down, so Step equal to StepCount is the first step and 1 the last. Target holds the
// centre x and y, then the full width and height.
struct TStepCase {
  const char* Name;
  TEffect Effect;
  TTarget Target;
  int Step;
  int StepCount;
  TStep Expected;
};
// Names the case in CTest's list, in place of a dump of its bytes.
void PrintTo(const TStepCase& c, std::ostream* os) { *os << c.Name; }

constexpr TBound L = TBound::Left, T = TBound::Top, W = TBound::Width, H = TBound::Height;

// The first zoom step has p = 1 - 19/20 = 0.05: the width is 640 x 0.05 = 32 and the left edge 500
// - 16 = 484. At full size an odd width tells the effects apart: the zoom rounds 321.5 to the even
// 322, the slides drop the half and use 321. The zoom sets top and height before left and width;
// the slides set both positions first.
const TStepCase kStepCases[] = {
    {"ZoomFirstOfTwentyIsOneTwentieth", TEffect::Zoom, {500, 400, 640, 480}, 20, 20,
     {{{T, 388}, {H, 24}, {L, 484}, {W, 32}}}},
    {"ZoomLastIsTheCardSize", TEffect::Zoom, {500, 400, 640, 480}, 1, 20,
     {{{T, 160}, {H, 480}, {L, 180}, {W, 640}}}},
    {"ZoomOddWidthEndsOneFurtherLeft", TEffect::Zoom, {500, 400, 643, 480}, 1, 20,
     {{{T, 160}, {H, 480}, {L, 500 - 322}, {W, 643}}}},
    {"SlideDownOddWidthEndsAtHalfDropped", TEffect::SlideDown, {500, 400, 643, 480}, 1, 20,
     {{{L, 500 - 321}, {T, 160}, {W, 643}, {H, 480}}}},
    {"SlideRightOddWidthEndsAtHalfDropped", TEffect::SlideRight, {500, 400, 643, 480}, 1, 20,
     {{{L, 500 - 321}, {T, 160}, {W, 643}, {H, 480}}}},
    {"SlideDownFirstOfTwenty", TEffect::SlideDown, {500, 400, 640, 480}, 20, 20,
     {{{L, 180}, {T, 160}, {W, 640}, {H, 24}}}},
    {"SlideRightFirstOfTwenty", TEffect::SlideRight, {500, 400, 640, 480}, 20, 20,
     {{{L, 180}, {T, 160}, {W, 32}, {H, 480}}}},
    // p = 0.55 and 0.55 x 110 = 60.5: the 6-byte p lies above 0.55, the extended one below.
    {"ZoomRoundsTheStoredFraction", TEffect::Zoom, {500, 400, 110, 110}, 10, 20,
     {{{T, 370}, {H, 61}, {L, 470}, {W, 61}}}},
    {"SlideRightRoundsTheFullFraction", TEffect::SlideRight, {500, 400, 110, 110}, 10, 20,
     {{{L, 445}, {T, 345}, {W, 60}, {H, 110}}}},
    {"NoStepsGivesTheCardSize", TEffect::Zoom, {500, 400, 640, 480}, 0, 0,
     {{{T, 160}, {H, 480}, {L, 180}, {W, 640}}}},
    // A window pushed to the far end of the int range by earlier lines stays at its end.
    {"ZoomFromTheFarLeftStaysInRange", TEffect::Zoom, {INT_MIN + 100, INT_MIN + 100, 640, 480}, 1, 20,
     {{{T, INT_MIN}, {H, 480}, {L, INT_MIN}, {W, 640}}}},
    {"SlideFromTheFarLeftStaysInRange", TEffect::SlideDown, {INT_MIN + 100, INT_MIN + 100, 640, 480}, 1, 20,
     {{{L, INT_MIN}, {T, INT_MIN}, {W, 640}, {H, 480}}}},
};

class OpeningStep : public testing::TestWithParam<TStepCase> {};

TEST_P(OpeningStep, BoundsInTheirOrder) {
  const TStepCase& c = GetParam();
  EXPECT_EQ(Step(c.Effect, c.Target, c.Step, c.StepCount), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(CardWindow, OpeningStep, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CardWindowOpening, CentreIsStartPlusHalfTheLengthWithinTheIntRange) {
  // 101 div 2 is 50, which gives 250. The last case would pass INT_MAX by 45 and is held there.
  EXPECT_EQ(Centre(200, 101), 250);
  EXPECT_EQ(Centre(-40, 30), -25);
  EXPECT_EQ(Centre(INT_MAX - 5, 100), INT_MAX);
}

TEST(CardWindowOpening, FractionRunsFromOneNthToOne) {
  // The expected value is written as the subtraction because the comparison is exact, and 1/20
  // computed directly can differ from it in the last bits.
  EXPECT_EQ(Fraction(20, 20), 1.0L - 19.0L / 20.0L);
  EXPECT_EQ(Fraction(1, 20), 1.0L);
  EXPECT_EQ(Fraction(1, 1), 1.0L);
}

// From 1 up to 2 the last of forty bits is worth 2^-39, so adding 2^-40 lands exactly halfway
// between two stored values.
TEST(CardWindowOpening, Real48KeepsFortyBitsAndRoundsHalvesAway) {
  const long double one = 1.0L;
  EXPECT_EQ(ToReal48(one + std::ldexp(1.0L, -39)), one + std::ldexp(1.0L, -39));  // fits
  EXPECT_EQ(ToReal48(one + std::ldexp(1.0L, -40)), one + std::ldexp(1.0L, -39));  // half: away
  EXPECT_EQ(ToReal48(-(one + std::ldexp(1.0L, -40))), -(one + std::ldexp(1.0L, -39)));
  EXPECT_EQ(ToReal48(one + std::ldexp(1.0L, -41)), one);  // below half
  // Below 0.5 the last kept bit is worth 2^-41: a half of it still goes away from zero.
  EXPECT_EQ(ToReal48(0.375L + std::ldexp(1.0L, -42)), 0.375L + std::ldexp(1.0L, -41));
  EXPECT_EQ(ToReal48(0.375L + std::ldexp(1.0L, -43)), 0.375L);
  EXPECT_EQ(ToReal48(0.0L), 0.0L);
}

// Ties go to the even neighbour here, unlike in ToReal48: 321.5 and 322.5 both give 322.
TEST(CardWindowOpening, NearestTakesHalvesToEven) {
  EXPECT_EQ(Nearest(0.5L), 0);
  EXPECT_EQ(Nearest(1.5L), 2);
  EXPECT_EQ(Nearest(321.5L), 322);
  EXPECT_EQ(Nearest(322.5L), 322);
  EXPECT_EQ(Nearest(2.4999L), 2);
  EXPECT_EQ(Nearest(2.5001L), 3);
}

TEST(CardWindowOpening, SearchFindsTheSmallestStoredRoundingDifference) {
  TRoundingDifference first;
  // Returning false stops the search, so first keeps the first difference reported.
  SearchRoundingDifferences(8, 8, [&](const TRoundingDifference& d) {
    first = d;
    return false;
  });
  // A 3-pixel card opening in 3 steps: p = 1/3, and p x 3 x 0.5 is a half.
  EXPECT_EQ(first.Size, 3);
  EXPECT_EQ(first.StepCount, 3);
  EXPECT_EQ(first.Step, 3);
  EXPECT_TRUE(first.Half);
  EXPECT_EQ(first.WithReal48, 1);
  EXPECT_EQ(first.WithExtended, 0);
  // The stored third lies just above 1/3, so its product passes 0.5 and rounds to 1; the extended
  // one gives 0. The left edge must follow the stored value: 9, not 10. It is at index 2, after
  // top and height.
  const TStep zoom = Step(TEffect::Zoom, {10, 10, 3, 3}, 3, 3);
  EXPECT_EQ(zoom[2], (TSetting{L, 10 - 1}));
}

}  // namespace
