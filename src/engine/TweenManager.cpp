/*
 * The update has an empty body, so calling it changes nothing.
 */
#include "engine/TweenManager.h"

namespace engine {

void TweenManager::update(float, float) {}

}  // namespace engine
