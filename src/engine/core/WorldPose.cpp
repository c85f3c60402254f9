/*
 * Takes poses from the nodes themselves and works out a rotation's turn about z.
 */
#include "engine/core/WorldPose.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {

WorldPose WorldPose::of(const Node& node) { return node.worldPose(); }

WorldPose WorldPose::ofParent(const Node& node) { return node.parent() ? node.parent()->worldPose() : WorldPose{}; }

// A quarter turn takes x to (0, 1, 0), giving pi/2.
float WorldPose::angleZ() const {
  const Vec3 x = rotation * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

}  // namespace engine
