#pragma once
// A small arena built in code for the window and screenshots until the game scene exists:
// a blue and a red side split by a white bar, obstacles, gates with their labels, balls with
// trails that burst on the bar, and the level title.
#include "engine/Scene.h"
#include "engine/SceneRenderer.h"

namespace app {

void buildDemoScene(engine::Scene& scene, engine::SceneRenderer& renderer);

}  // namespace app
