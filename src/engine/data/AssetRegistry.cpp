/*
 * Finds assets by type first, then by name or address; a miss gives null, an empty name or the
 * word "asset".
 */
#include "engine/data/AssetRegistry.h"

namespace engine {

std::shared_ptr<void> AssetRegistry::findAny(std::type_index type, std::string_view name) const {
  const auto t = byType_.find(type);
  if (t == byType_.end()) return nullptr;
  const auto a = t->second.find(name);
  return a == t->second.end() ? nullptr : a->second;
}

// Scans the type's assets in name order, so one added under two names reports the first in that
// order.
std::string AssetRegistry::nameOfAny(std::type_index type, const void* asset) const {
  const auto t = byType_.find(type);
  if (t == byType_.end() || !asset) return {};
  for (const auto& [name, a] : t->second)
    if (a.get() == asset) return name;
  return {};
}

std::string AssetRegistry::kindOfAny(std::type_index type) const {
  const auto k = kinds_.find(type);
  return k == kinds_.end() ? "asset" : k->second;
}

}  // namespace engine
