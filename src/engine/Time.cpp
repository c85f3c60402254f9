/*
 * Advances the clocks by one frame: clamped real time feeds realtime_, and its scaled value feeds
 * time_ and accumulator_.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realSeconds) {
  const float clamped = std::clamp(realSeconds, 0.0f, maximumDeltaTime_);
  unscaledDeltaTime_ = clamped;
  deltaTime_ = clamped * timeScale_;
  time_ += deltaTime_;
  realtime_ += clamped;
  accumulator_ += deltaTime_;
  ++frameCount_;
}

}  // namespace engine
