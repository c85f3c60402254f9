/*
 * Solves for the ray's distance to the node's plane, then checks the rectangle in local space when
 * a size is set.
 */
#include "engine/physics/PlaneCollider3D.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/WorldPose.h"
#include "engine/data/Fields.h"

namespace engine {

void PlaneCollider3D::describe(Fields& f) {
  f.choice("facing", facing_, {{"Up", Facing::Up}, {"Forward", Facing::Forward}});
  f.field("size", size_);
  f.check("size", size_.x >= 0 && size_.y >= 0, "must be >= 0 (0 for unbounded)");
}

std::optional<Collider3D::Intersection> PlaneCollider3D::intersect(const Ray3& ray, float maxDistance) const {
  const WorldPose pose = WorldPose::of(node());
  const Vec3 localNormal = facing_ == Facing::Up ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
  const Vec3 normal = glm::normalize(pose.rotation * localNormal);
  const float along = glm::dot(normal, ray.direction);
  if (std::abs(along) < 1e-7f) return std::nullopt;  // parallel
  // A world distance because the direction is unit length: straight down from 10 above an
  // up-facing plane, -10 / -1 = 10.
  const float t = glm::dot(pose.position - ray.origin, normal) / along;
  if (t < 0 || t > maxDistance) return std::nullopt;
  if (size_.x > 0 || size_.y > 0) {
    // Without an inverse a sized plane is never hit, though an unbounded one still can be.
    if (!pose.invertible()) return std::nullopt;
    const Vec3 local = pose.inverseApply(ray.origin + ray.direction * t);
    const float u = local.x;
    const float v = facing_ == Facing::Up ? local.z : local.y;
    // Each axis is bounded alone: size (4, 0) accepts u from -2 to 2 at any v.
    if ((size_.x > 0 && std::abs(u) > size_.x * 0.5f) || (size_.y > 0 && std::abs(v) > size_.y * 0.5f))
      return std::nullopt;
  }
  return Intersection{t, along < 0 ? normal : -normal};
}

}  // namespace engine
