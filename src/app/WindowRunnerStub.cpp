#include <cstdio>

#include "app/WindowRunner.h"

namespace app {

// Stands in until the window exists.
int runWindow(const Options&) {
  std::fprintf(stderr, "tugshot: the window is not available yet; run with --headless\n");
  return 1;
}

}  // namespace app
