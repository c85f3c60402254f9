#pragma once
// A node's world position, rotation and scale, composed from the local transforms up the
// hierarchy. Physics reads and writes many node poses per step; composing them directly is much
// cheaper than building the 4x4 matrices the node offers, and gives the same positions.
#include "engine/core/Math.h"

namespace engine {

class Node;

struct WorldPose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};

  // Composed from the root down, so of(node) == ofParent(node).compose(local of node) exactly.
  static WorldPose of(const Node& node);
  // The world pose of `node`'s parent (identity for the scene root).
  static WorldPose ofParent(const Node& node);
  // The pose of a child with these local values under this pose.
  WorldPose compose(Vec3 localPosition, Quat localRotation, Vec3 localScale) const {
    return {apply(localPosition), rotation * localRotation, scale * localScale};
  }

  Vec3 apply(Vec3 local) const { return position + rotation * (scale * local); }
  // Inverse of apply; only defined when no scale component is zero.
  Vec3 inverseApply(Vec3 world) const { return (glm::inverse(rotation) * (world - position)) / scale; }
  bool invertible() const { return scale.x != 0 && scale.y != 0 && scale.z != 0; }
  // The turn about the world z axis, in radians: the direction the local x axis points to in
  // the xy plane.
  float angleZ() const;

  friend bool operator==(const WorldPose&, const WorldPose&) = default;
};

}  // namespace engine
