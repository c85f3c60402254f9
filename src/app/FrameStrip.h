#pragma once
// A strip of frames of a headless run, side by side in one picture at half size: how a screen
// enters, frame by frame, for the docs and for a designer's eye.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace app {

// Runs frames of `frameTime` and renders the scene at each of `atSeconds` (sorted first), then
// writes the strip as PNG. Prints what it did or what went wrong; returns the exit code.
int runFrameStrip(engine::Scene& scene, engine::SceneRenderer& renderer, const std::string& path,
                  std::vector<double> atSeconds, float frameTime, const std::string& fontPath = {});

}  // namespace app
