#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realSeconds) {
  // A negative or NaN frame time counts as none (std::clamp would pass NaN through).
  const float clamped = realSeconds > 0 ? std::min(realSeconds, maximumDeltaTime_) : 0.0f;
  unscaledDeltaTime_ = clamped;
  deltaTime_ = clamped * timeScale_;
  time_ += deltaTime_;
  realtime_ += clamped;
  accumulator_ += deltaTime_;
  ++frameCount_;
}

}  // namespace engine
