#include "engine/core/WorldPose.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

WorldPose WorldPose::of(const Node& node) {
  return ofParent(node).compose(node.localPosition(), node.localRotation(), node.localScale());
}

WorldPose WorldPose::ofParent(const Node& node) { return node.parent() ? of(*node.parent()) : WorldPose{}; }

float WorldPose::angleZ() const {
  const Vec3 x = rotation * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

}  // namespace engine
