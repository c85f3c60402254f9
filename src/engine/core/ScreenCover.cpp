/*
 * Enabled covers share one static list across scenes, so the query filters by scene address.
 */
#include "engine/core/ScreenCover.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

std::vector<const ScreenCover*> ScreenCover::running_;

bool ScreenCover::anyActive(Scene& scene, const ScreenCover* except) {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const ScreenCover* c) { return c != except && &c->scene() == &scene; });
}

// Erasing an absent pointer does nothing; a stale one would be dereferenced by anyActive.
ScreenCover::~ScreenCover() { std::erase(running_, this); }

void ScreenCover::onEnable() { running_.push_back(this); }

void ScreenCover::onDisable() { std::erase(running_, this); }

}  // namespace engine
