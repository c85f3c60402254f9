#pragma once
// The program's window mode: opens the portrait window, runs the scenes until quit.
#include "app/Options.h"

namespace app {

// Returns the exit code.
int runWindow(const Options& options);

}  // namespace app
