#pragma once

// Ending the program at once, as the failure paths ask: no window's closing handler runs and
// nothing is saved. Tests install a hook that records the call instead.

#include <functional>

void End_Program(int exitCode = 1);
void setEndProgramHook(std::function<void(int)> hook);  // an empty hook restores the real end
