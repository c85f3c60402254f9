#include "app/HeadlessRunner.h"

#include <cmath>

namespace app {

void HeadlessRunner::runFrames(long frames) {
  for (long i = 0; i < frames; ++i) scene_.runFrame(frameTime_);
}

void HeadlessRunner::runSeconds(double seconds) {
  runFrames(static_cast<long>(std::llround(seconds / frameTime_)));
}

}  // namespace app
