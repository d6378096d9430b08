#pragma once
// The progress hook: a procedure that takes the fraction of work done.
#include <functional>

// Shows the fraction in the progress window (ShowProgress) unless replaced.
extern std::function<void(float)> ProgressProc;
