#pragma once
// A small arena built in code for the window and screenshots until the game scene exists:
// a blue and a red side split by a white bar, obstacles, gates with their labels, balls with
// trails that burst on the bar, and the level title on a UI canvas.
#include "engine/Scene.h"

namespace app {

void buildDemoScene(engine::Scene& scene);

}  // namespace app
