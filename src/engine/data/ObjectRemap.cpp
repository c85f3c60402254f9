/*
 * Matches originals to copies by binary search over addresses; the index stored beside each
 * original leads to its slot in copies_.
 */
#include "engine/data/ObjectRemap.h"

#include <algorithm>
#include <functional>

namespace engine {

void ObjectRemap::sort() {
  if (sorted_) return;
  std::sort(originals_.begin(), originals_.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
  sorted_ = true;
}

Object* ObjectRemap::find(const Object* original) const {
  const auto it = std::lower_bound(originals_.begin(), originals_.end(), original, [](const auto& pair, const Object* key) {
    return std::less<const Object*>()(pair.first, key);
  });
  // lower_bound gives the first address not below the key, so the equality test tells a match from
  // an object outside the copied tree.
  return it != originals_.end() && it->first == original ? copies_[it->second] : nullptr;
}

}  // namespace engine
