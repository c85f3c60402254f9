#pragma once
// Runs a scene in a window (portrait by default, resizable to any shape; the game fills it), drawn
// at the display's full resolution, paced by Time::targetFrameRate (or the display's refresh when it is -1).
// While it runs the scene plays on the sound card (silent when there is none) and impacts rumble
// a game controller; afterwards the scene is back on a silent device and no haptics.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Stage.h"
#include "engine/render/SceneRenderer.h"

namespace app {

struct WindowSettings {
  int width = 540, height = 960;  // window size in points
  std::string title = "tugshot";
  std::string fontPath;  // empty: TUGSHOT_FONT, then fontconfig
  // When set, the frame shown at `screenshotAt` seconds is saved as PNG and the window closes.
  std::string screenshotPath;
  double screenshotAt = 1.0;
  // When set, the window closes after this many frames, or seconds of frame time.
  std::optional<std::uint64_t> frames;
  std::optional<double> seconds;
  // Runs each frame in place of the scene's own (to record it, say).
  std::function<void(float realSeconds)> runFrame;
  // Watching a replay: the scene to show (a seek back starts a new one), silent; the window's
  // input goes to `controls` instead of the scene, and no typing reaches its fields.
  std::function<engine::Scene&()> shownScene;
  engine::Input* controls = nullptr;
};

// Exit codes of runWindow besides 0.
constexpr int kExitNoDisplay = 2;
constexpr int kExitNoFont = 3;
constexpr int kExitScreenshotFailed = 4;

// Returns when the window is closed; errors are printed to stderr. Without a display (SDL would
// fall back to a driver that shows nothing) it says so and returns kExitNoDisplay, unless that
// driver was asked for by SDL_VIDEODRIVER. The stage's foreground (adverts, the pause screen) runs
// and draws over its scene.
int runWindow(engine::Stage& stage, engine::SceneRenderer& renderer, const WindowSettings& settings);

}  // namespace app
