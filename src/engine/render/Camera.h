#pragma once
// A perspective camera placed by its node: it looks along its node's forward axis (+z for the
// identity rotation), with x to the right and y up on the screen. Screen points are in pixels
// with the origin at the bottom-left, like engine::Input; without an explicit screen size the
// input's screen size is used.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray3.h"

namespace engine {

class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClip() const { return near_; }
  void setNearClip(float d) { near_ = d; }
  float farClip() const { return far_; }
  void setFarClip(float d) { far_ = d; }
  // The screen proportions (width over height) the field of view was chosen for; 0 for none.
  // On a screen narrower than this the view widens so that what showed across the width at
  // these proportions still does: the width binds there, the height everywhere else.
  float fitAspect() const { return fitAspect_; }
  void setFitAspect(float widthOverHeight) { fitAspect_ = widthOverHeight; }
  // What the world is drawn over: the background colour at the top of the screen, fading to the
  // bottom colour at the bottom (the same colour when no bottom colour is set).
  Color backgroundColor() const { return background_; }
  void setBackgroundColor(Color c) { background_ = c; }
  Color backgroundColorBottom() const { return backgroundBottom_.a > 0 ? backgroundBottom_ : background_; }
  void setBackgroundColorBottom(Color c) { backgroundBottom_ = c; }

  // Pixel x, y (origin bottom-left) and, in z, the depth along the view axis in world units
  // (negative behind the camera, where x and y mean nothing).
  Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
  Vec3 worldToScreenPoint(Vec3 world) const { return worldToScreenPoint(world, inputScreenSize()); }
  // The ray from the near plane through a pixel (origin bottom-left); unit direction.
  Ray3 screenPointToRay(Vec2 pixel, Vec2 screenSize) const;
  Ray3 screenPointToRay(Vec2 pixel) const { return screenPointToRay(pixel, inputScreenSize()); }

  // A shift of the drawn picture in pixels (x right, y up): a screen shake that moves only what
  // is drawn, never the camera's node, its rays or its screen points.
  Vec2 drawShift() const { return drawShift_; }
  void setDrawShift(Vec2 pixels) { drawShift_ = pixels; }

  // The camera's placement frozen for one frame's drawing: world to camera space to painter
  // pixels (top-left origin, y down), without re-reading the node for every point.
  struct Projection {
    Quat inverseRotation;
    Vec3 position;
    Vec2 screenSize;
    float focal = 1;  // pixels per world unit at depth 1
    float nearClip = 0.3f, farClip = 1000.0f;
    Vec2 shift{0, 0};  // painter pixels (y down) added to every projected point
    Vec3 toCamera(Vec3 world) const { return inverseRotation * (world - position); }
    // Only for points in front of the near plane.
    Vec2 toPainter(Vec3 cameraSpace) const {
      return {0.5f * screenSize.x + shift.x + focal * cameraSpace.x / cameraSpace.z,
              0.5f * screenSize.y + shift.y - focal * cameraSpace.y / cameraSpace.z};
    }
  };
  Projection projection(Vec2 screenSize) const;

  // World point into the camera's own frame (x right, y up, z along the view).
  Vec3 worldToCameraSpace(Vec3 world) const;
  // Pixels per world unit at depth 1 on a screen of this size.
  float focalLengthPixels(Vec2 screenSize) const;

  void describe(Fields& f) override;

 private:
  Vec2 inputScreenSize() const;

  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  float fitAspect_ = 0;
  Color background_ = Color::rgb(30, 34, 48);
  Color backgroundBottom_{0, 0, 0, 0};
  Vec2 drawShift_{0, 0};
};

}  // namespace engine
