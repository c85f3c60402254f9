#include "engine/data/ObjectRemap.h"

#include <algorithm>
#include <functional>

namespace engine {

void ObjectRemap::sort() {
  std::sort(pairs_.begin(), pairs_.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
}

Object* ObjectRemap::find(const Object* original) const {
  const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original, [](const auto& pair, const Object* key) {
    return std::less<const Object*>()(pair.first, key);
  });
  return it != pairs_.end() && it->first == original ? it->second : nullptr;
}

}  // namespace engine
