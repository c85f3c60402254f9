// A busy real match drawn by the software renderer at 540 x 960: the game scene with both sides
// kept at maxBallsPerPlayer + 1 live balls, or as many as asked (their trails, gate crossings,
// bar hits and end bursts all on), the arena, gates, shooters and the match's UI. Each
// repetition simulates a frame (untimed, balls topped up) and times drawing it. Prints the
// median and spread; saves the last frame when given a file.
//   build/release/bench/BusyMatchRenderBench [frames] [picture.png] [balls a side]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GameSession.h"
#include "arena/LevelManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "engine/physics/Collider2D.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"

namespace {

void topUp(Player& p, int count, engine::Random& random) {
  const float forward = p.isIA ? -1.0f : 1.0f;
  while (p.activeBalls < count) {
    const engine::Vec3 at = p.spawnPoint->position() + engine::Vec3(random.range(-3.0f, 3.0f), 0, 0);
    p.CreateBall(at, {random.range(-0.8f, 0.8f), forward, 0}).power = 1;
  }
}

double quantile(std::vector<double> v, double at) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(at * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 200;
  engine::FontLibrary fonts(engine::FontLibrary::locate(), engine::FontLibrary::locateDisplay());
  engine::OffscreenTarget target(540, 960, fonts);
  engine::SceneRenderer renderer;
  GameContent content(app::GameSession::findDataRoot());
  auto scene = std::make_unique<engine::Scene>("GameScene");
  scene->input().setScreenSize(540, 960);
  content.loadGameScene(*scene);
  const float dt = 1.0f / 60.0f;
  scene->runFrame(dt);
  GameManager& game = *GameManager::instance;
  LevelManager& level = *game.levelManager;
  game.startSequence(game.StartGame());
  Player& human = *level.playerScript;
  Player& ia = *level.iaScript;
  const int perSide = argc > 3 ? std::max(1, std::atoi(argv[3])) : game.prefScript->maxBallsPerPlayer + 1;
  engine::Random random(7);
  const auto simulate = [&] {
    topUp(human, perSide, random);
    topUp(ia, perSide, random);
    level.centralBar->node().setPosition({0, 0, 0});
    game.gameOn = true;
    scene->runFrame(dt);
  };
  for (int i = 0; i < 120; ++i) simulate();
  target.render(*scene, renderer);  // warm the caches
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    simulate();
    const auto t0 = std::chrono::steady_clock::now();
    target.render(*scene, renderer);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::printf("%d live balls a side, %d world renderers drawn, %d trails live\n", perSide, renderer.lastDrawCount(),
              engine::TrailRenderer::liveCount(*scene));
  std::printf("frame ms median %.2f [IQR %.2f-%.2f, max %.2f]\n", quantile(ms, 0.5), quantile(ms, 0.25),
              quantile(ms, 0.75), quantile(ms, 1.0));
  if (argc > 2 && *argv[2]) target.savePng(argv[2]);
  return 0;
}
