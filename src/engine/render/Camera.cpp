/*
 * Maps world points to pixels and pixels back to rays with a pinhole model. Screen points, picking
 * rays and the frozen drawing projection share the node's pose and one focal length in pixels, so
 * they agree for the same screen size; the draw shift enters the drawing projection alone.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"

namespace engine {

Vec2 Camera::inputScreenSize() const {
  const Input& in = scene().input();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Camera::focalLengthPixels(Vec2 screenSize) const {
  // The height the field of view spans: the screen's own, or less when the width binds.
  const float spanned = fitAspect_ > 0 ? std::min(screenSize.y, screenSize.x / fitAspect_) : screenSize.y;
  // At 60 degrees on a 1280x720 screen with no fit aspect this is 360 / tan(30 degrees), about 624
  // pixels. With a fit aspect of 0.5, a 300x800 screen spans 600 rather than 800, so the width
  // binds.
  return 0.5f * spanned / std::tan(0.5f * fieldOfView_ * kDegToRad);
}

Vec3 Camera::worldToCameraSpace(Vec3 world) const {
  return glm::inverse(node().rotation()) * (world - node().position());
}

Vec3 Camera::worldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  const Vec3 c = worldToCameraSpace(world);
  const float f = focalLengthPixels(screenSize);
  // Guard the division only; callers clip against the near plane before projecting.
  const float z = std::abs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
  // The depth goes out unguarded, so its sign still tells which side of the camera the point is
  // on.
  return {0.5f * screenSize.x + f * c.x / z, 0.5f * screenSize.y + f * c.y / z, c.z};
}

Camera::Projection Camera::projection(Vec2 screenSize) const {
  // The shift is held y up but painter pixels run y down, hence the sign change.
  return {glm::inverse(node().rotation()), node().position(), screenSize, focalLengthPixels(screenSize), near_, far_,
          {drawShift_.x, -drawShift_.y}};
}

Ray3 Camera::screenPointToRay(Vec2 pixel, Vec2 screenSize) const {
  const float f = focalLengthPixels(screenSize);
  const Vec3 dirCamera{(pixel.x - 0.5f * screenSize.x) / f, (pixel.y - 0.5f * screenSize.y) / f, 1.0f};
  const Quat rot = node().rotation();
  // dirCamera has z = 1, so scaling it by near_ before it is normalised lands exactly on the near
  // plane.
  const Vec3 origin = node().position() + rot * (dirCamera * near_);
  return {origin, glm::normalize(rot * dirCamera)};
}

void Camera::describe(Fields& f) {
  f.field("fieldOfView", fieldOfView_);
  f.field("nearClip", near_);
  f.field("farClip", far_);
  f.field("fitAspect", fitAspect_);
  f.field("backgroundColor", background_);
  f.field("backgroundColorBottom", backgroundBottom_);
  f.check("fieldOfView", fieldOfView_ > 0 && fieldOfView_ < 180, "must be between 0 and 180 degrees");
  f.check("fitAspect", fitAspect_ >= 0, "must be 0 (none) or a width over height above 0");
  f.check("nearClip", near_ > 0, "must be greater than 0");
  f.check("farClip", far_ > near_, "must be greater than nearClip");
}

}  // namespace engine
