/*
 * Runs three frames on an empty scene and checks the frame count.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

TEST(Smoke, EmptySceneRunsFrames) {
  engine::Scene scene;
  for (int i = 0; i < 3; ++i) scene.runFrame(1.0f / 60);
  EXPECT_EQ(scene.time().frameCount(), 3u);
}
