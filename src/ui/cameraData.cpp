/*
 * Turns a start and an end placement into one pose; position, angles and field of view share
 * blend, so they move together and stop at the ends.
 */
#include "ui/cameraData.h"

#include <algorithm>

void cameraData::describe(engine::Fields& f) {
  f.field("startPosition", startPosition);
  f.field("startRotation", startRotation);
  f.field("startFov", startFov);
  f.field("endPosition", endPosition);
  f.field("endRotation", endRotation);
  f.field("endFov", endFov);
  f.field("percentage", percentage);
  f.check("startFov", startFov > 0 && startFov < 180, "must be between 0 and 180 degrees");
  f.check("endFov", endFov > 0 && endFov < 180, "must be between 0 and 180 degrees");
}

float cameraData::blend() const { return std::clamp(percentage, 0.0f, 1.0f); }
engine::Vec3 cameraData::position() const { return startPosition + (endPosition - startPosition) * blend(); }
// The blend does not take the short way round: half way from 350 to 10 degrees is 180.
engine::Vec3 cameraData::angles() const { return startRotation + (endRotation - startRotation) * blend(); }
engine::Quat cameraData::rotation() const { return engine::quatFromEuler(angles()); }
float cameraData::fov() const { return startFov + (endFov - startFov) * blend(); }
