#pragma once
// An offscreen picture of a game world, 540 x 960 unless told, drawn with the software renderer as
// in screenshots, to check colours where world points land. Set TUGSHOT_PICTURES=DIR to keep the
// pictures a test takes.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"

namespace support {

class GameWorld;

class GamePicture {
 public:
  static constexpr int kWidth = 540, kHeight = 960;

  explicit GamePicture(GameWorld& world, int width = kWidth, int height = kHeight)
      : world_(world), width_(width), height_(height), target_{width, height, fonts_} {}

  // Draws the scene as it is now; saves it as DIR/name.png when TUGSHOT_PICTURES is set.
  void take(const std::string& name);
  // The picture's colour where a world point lands (fails the test when it is off screen).
  engine::Color at(engine::Vec3 world);
  engine::OffscreenTarget& target() { return target_; }

 private:
  GameWorld& world_;
  int width_, height_;
  engine::FontLibrary fonts_{engine::FontLibrary::locate(), engine::FontLibrary::locateDisplay()};
  engine::OffscreenTarget target_;
  engine::SceneRenderer renderer_;
};

}  // namespace support
