#pragma once
// Runs a scene in a window (portrait by default, resizable to any shape; the game fills it), drawn
// at the display's full resolution, paced by Time::targetFrameRate (or the display's refresh when it is -1).
// While it runs the scene plays on the sound card (silent when there is none) and impacts rumble
// a game controller; afterwards the scene is back on a silent device and no haptics.
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace app {

struct WindowSettings {
  int width = 540, height = 960;  // window size in points
  std::string title = "tugshot";
  std::string fontPath;  // empty: TUGSHOT_FONT, then fontconfig
  // When set, the frame shown at `screenshotAt` seconds is saved as PNG and the window closes.
  std::string screenshotPath;
  double screenshotAt = 1.0;
};

// Exit codes of runWindow besides 0.
constexpr int kExitNoDisplay = 2;
constexpr int kExitNoFont = 3;
constexpr int kExitScreenshotFailed = 4;

// Returns when the window is closed; errors are printed to stderr.
int runWindow(engine::Scene& scene, engine::SceneRenderer& renderer, const WindowSettings& settings);

}  // namespace app
