// One frame of a match at its busiest: the real game scene with maxBallsPerPlayer + 1 live balls
// on each side (the most a side can have, and one more), flying, bouncing, passing gates, hitting
// the bar, gliding home and landing in the nets. The frame runs the physics step, every ball and
// both shooters, and the managers' per-frame work; nothing is drawn. Balls that ended are
// replaced between frames, outside the timing, so every frame starts with the full count.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameSession.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void topUp(Player& p, int count, engine::Random& random) {
  const float forward = p.isIA ? -1.0f : 1.0f;
  while (p.activeBalls < count) {
    const engine::Vec3 at = p.spawnPoint->position() + engine::Vec3(random.range(-3.0f, 3.0f), 0, 0);
    const engine::Vec3 dir{random.range(-0.8f, 0.8f), forward, 0};
    p.CreateBall(at, dir).power = 1;
  }
}

void BM_MatchFrame(benchmark::State& state) {
  GameContent content(app::GameSession::findDataRoot());
  auto scene = std::make_unique<engine::Scene>("GameScene");
  content.loadGameScene(*scene);
  scene->runFrame(kFrame);
  GameManager& game = *GameManager::instance;
  LevelManager& level = *game.levelManager;
  game.startSequence(game.StartGame());
  scene->runFrame(kFrame);
  Player& human = *level.playerScript;
  Player& ia = *level.iaScript;
  const int perSide = game.prefScript->maxBallsPerPlayer + 1;
  engine::Random random(7);
  // Long enough for the balls to spread over the arena.
  for (int i = 0; i < 120; ++i) {
    topUp(human, perSide, random);
    topUp(ia, perSide, random);
    level.centralBar->node().setPosition({0, 0, 0});
    scene->runFrame(kFrame);
  }
  for (auto _ : state) {
    state.PauseTiming();
    topUp(human, perSide, random);
    topUp(ia, perSide, random);
    // The bar stays mid-field, so the match never ends.
    level.centralBar->node().setPosition({0, 0, 0});
    game.gameOn = true;
    state.ResumeTiming();
    scene->runFrame(kFrame);
  }
  state.counters["balls"] = 2 * perSide;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
