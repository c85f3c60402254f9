/*
 * Renders the world's stage into an offscreen target and then reads single pixels where world
 * points project; at() sees what the last take() drew, so take() comes first.
 */
#include "support/GamePicture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/CameraManager.h"

namespace support {

void GamePicture::take(const std::string& name) {
  target_.render(world_.world().stage(), renderer_);
  if (const char* dir = std::getenv("TUGSHOT_PICTURES")) target_.savePng(std::string(dir) + "/" + name + ".png");
}

engine::Color GamePicture::at(engine::Vec3 world) {
  const engine::Vec3 p = world_.game().cameraScript->thisCamera->worldToScreenPoint(
      world, {static_cast<float>(width_), static_cast<float>(height_)});
  EXPECT_GT(p.z, 0);
  EXPECT_TRUE(p.x >= 0 && p.x < width_ && p.y >= 0 && p.y < height_) << "off screen: " << world.x << ", " << world.y;
  // Screen y grows upwards while picture rows count from the top: at height 960, y = 0.5 reads row
  // 959.
  return target_.pixel(static_cast<int>(p.x), height_ - 1 - static_cast<int>(p.y));
}

}  // namespace support
