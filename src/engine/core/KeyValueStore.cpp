#include "engine/core/KeyValueStore.h"

#include <utility>

namespace engine {

void KeyValueStore::commitTransaction() {
  if (depth_ == 0 || --depth_ > 0) return;
  settle();
}

void KeyValueStore::settle() {
  if (depth_ > 0 || !keepPending()) return;
  // An action may set values or add actions of its own: take the list first.
  std::vector<std::function<void()>> actions = std::exchange(afterCommit_, {});
  for (auto& action : actions) action();
}

void KeyValueStore::afterCommit(std::function<void()> action) {
  if (depth_ == 0 && !hasUnsavedChanges()) {
    action();
    return;
  }
  afterCommit_.push_back(std::move(action));
}

}  // namespace engine
