#pragma once
// One camera pose for the rig, tuned with one number: a start and an end placement blended by
// `percentage` (clamped to [0, 1]). Angles blend as plain numbers, component by component.
#include "engine/core/Math.h"
#include "engine/data/Fields.h"

struct cameraData {
  engine::Vec3 startPosition{0, 0, 0};
  engine::Vec3 startRotation{0, 0, 0};
  float startFov = 60;
  engine::Vec3 endPosition{0, 0, 0};
  engine::Vec3 endRotation{0, 0, 0};
  float endFov = 60;
  float percentage = 0;

  void describe(engine::Fields& f);

  float blend() const;
  engine::Vec3 position() const;
  // Euler angles in degrees (z, then x, then y).
  engine::Vec3 angles() const;
  engine::Quat rotation() const;
  float fov() const;
};
