/*
 * Looks up named floats without inserting missing names. A split height exists only when
 * splitParameter names a float that has been set.
 */
#include "engine/render/Material.h"

namespace engine {

float Material::getFloat(const std::string& name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

std::optional<float> Material::splitHeight() const {
  if (splitParameter.empty()) return std::nullopt;
  auto it = floats_.find(splitParameter);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
