#pragma once
// Offscreen pictures of a scene, drawn by the software renderer with the same code as the window.
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Stage.h"
#include "engine/render/SceneRenderer.h"

namespace app {

constexpr int kScreenshotWidth = 540;
constexpr int kScreenshotHeight = 960;

// Draws the scene as it is now and writes it as PNG; throws naming the file or the font.
void saveScreenshot(engine::Scene& scene, engine::SceneRenderer& renderer, const std::string& path,
                    int width = kScreenshotWidth, int height = kScreenshotHeight, const std::string& fontPath = {});

// The same for a stage: its scene with the foreground over it.
void saveScreenshot(engine::Stage& stage, engine::SceneRenderer& renderer, const std::string& path,
                    int width = kScreenshotWidth, int height = kScreenshotHeight, const std::string& fontPath = {});

// Headless: runs frames of `frameTime` until `atSeconds` of frame time have passed on a screen of
// `width` x `height` pixels, then saves the picture. Prints what it did or what went wrong;
// returns the exit code (0 when saved).
int runScreenshot(engine::Stage& stage, engine::SceneRenderer& renderer, const std::string& path, double atSeconds,
                  float frameTime, int width = kScreenshotWidth, int height = kScreenshotHeight,
                  const std::string& fontPath = {});

}  // namespace app
