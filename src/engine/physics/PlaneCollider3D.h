#pragma once
// A plane through the node's position, facing along the node's up (local y) or forward
// (local z) axis. Both faces can be hit; the reported normal faces the ray. With a non-zero
// size it is a rectangle of that size (local units, scaled with the node) along the other two
// local axes: x and z for an up-facing plane, x and y for a forward-facing one.
#include "engine/physics/Collider3D.h"

namespace engine {

class PlaneCollider3D : public Collider3D {
 public:
  enum class Facing { Up, Forward };

  Facing facing() const { return facing_; }
  void setFacing(Facing facing) { facing_ = facing; }
  // Zero means unbounded.
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }

  // Designer values: facing ("Up" or "Forward"), size.
  void describe(Fields& f) override;
  std::optional<Intersection> intersect(const Ray3& unitRay, float maxDistance) const override;

 private:
  Facing facing_ = Facing::Up;
  Vec2 size_{0, 0};
};

}  // namespace engine
