#pragma once
// Searches for steps of the zoom where keeping p as a 6-byte real gives another bound
// than p at full extended precision would.
#include <functional>

struct TRoundingDifference {
  int Size = 0;       // the card's width or height: both dimensions follow one rule
  int StepCount = 0;  // N
  int Step = 0;       // c
  bool Half = false;  // the difference is in nearest(p x Size x 0.5), the left or top offset
  int WithReal48 = 0;
  int WithExtended = 0;
};

// Calls found for every difference with Size in 1..maxSize, N in 1..maxSteps and c in
// 1..N, in that order of nesting, until found returns false.
void SearchRoundingDifferences(int maxSize, int maxSteps,
                               const std::function<bool(const TRoundingDifference&)>& found);
