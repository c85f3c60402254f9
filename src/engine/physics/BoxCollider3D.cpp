#include "engine/physics/BoxCollider3D.h"

#include <cmath>
#include <limits>

#include "engine/core/Node.h"
#include "engine/core/WorldPose.h"
#include "engine/data/Fields.h"

namespace engine {

void BoxCollider3D::describe(Fields& f) {
  f.field("center", center_);
  f.field("size", size_);
  f.check("size", size_.x >= 0 && size_.y >= 0 && size_.z >= 0, "must be >= 0");
}

std::optional<Collider3D::Intersection> BoxCollider3D::intersect(const Ray3& ray, float maxDistance) const {
  const WorldPose pose = WorldPose::of(node());
  if (!pose.invertible()) return std::nullopt;
  // Slab test in the node's local space. The local direction is not renormalised, so the ray
  // parameter stays a world distance.
  const Vec3 origin = pose.inverseApply(ray.origin) - center_;
  const Vec3 direction = (glm::inverse(pose.rotation) * ray.direction) / pose.scale;
  const Vec3 half = size_ * 0.5f;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < 1e-12f) {
      if (std::abs(origin[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t0 = (-half[i] - origin[i]) / direction[i];
    float t1 = (half[i] - origin[i]) / direction[i];
    float s = -1;  // entering through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    exit = std::min(exit, t1);
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return std::nullopt;
  Vec3 localNormal(0, 0, 0);
  localNormal[axis] = side;
  // Normals map with the inverse transpose: divide by the scale, then turn.
  const Vec3 normal = glm::normalize(pose.rotation * (localNormal / pose.scale));
  return Intersection{enter, normal};
}

}  // namespace engine
