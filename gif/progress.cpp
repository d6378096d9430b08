/*
 * Gives the hook a callable default that forwards the fraction to ShowProgress.
 */
#include "gif/progress.h"

#include "gif/FmProgr.h"

std::function<void(float)> ProgressProc = [](float fraction) { ShowProgress(fraction); };
