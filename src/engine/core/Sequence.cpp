/*
 * Builds the pauses that sequences await; bad arguments throw here, in the caller, before anything
 * suspends.
 */
#include "engine/core/Sequence.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
double checkedSeconds(float seconds, const char* what) {
  // NaN compares false with everything, so the scheduler's elapsed-time check would end such a
  // wait next frame.
  if (std::isnan(seconds)) throw std::invalid_argument(std::string(what) + ": seconds is not a number");
  return seconds;
}
}  // namespace

Sequence::Pause wait(float seconds) {
  return {Sequence::Wait::Scaled, checkedSeconds(seconds, "engine::wait")};
}

Sequence::Pause waitRealtime(float seconds) {
  return {Sequence::Wait::Realtime, checkedSeconds(seconds, "engine::waitRealtime")};
}

Sequence::Pause waitUntil(std::function<bool()> pred) {
  // Otherwise std::bad_function_call would surface only when the scheduler first tests it.
  if (!pred) throw std::invalid_argument("engine::waitUntil: the condition is an empty function");
  return {Sequence::Wait::Until, 0, std::move(pred)};
}

Sequence::Pause nextFrame() { return {Sequence::Wait::NextFrame, 0}; }

}  // namespace engine
