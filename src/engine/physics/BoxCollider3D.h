#pragma once
// A box of `size` around `center`, both in the node's local space; it turns and scales with
// the node.
#include "engine/physics/Collider3D.h"

namespace engine {

class BoxCollider3D : public Collider3D {
 public:
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center) { center_ = center; }
  Vec3 size() const { return size_; }
  void setSize(Vec3 size) { size_ = size; }

  // Designer values: center, size.
  void describe(Fields& f) override;
  std::optional<Intersection> intersect(const Ray3& unitRay, float maxDistance) const override;

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
