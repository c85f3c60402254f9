// Heap allocations over a busy match in the real game scene: both sides kept at
// maxBallsPerPlayer + 1 live balls, flying, passing gates, pushing the bar (their end effects
// included) and landing in the nets. Every malloc in the process is counted; prints the
// allocations per ball spawn (CreateBall) and per ball step of the frames (the frames include
// the end effects of the balls that ended in them), after a warm-up that reaches steady state.
//   build/release/bench/AllocationBench [frames]
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "arena/LevelManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "engine/physics/Collider2D.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {
unsigned long long allocations = 0;
}  // namespace

// glibc's allocator, counted.
extern "C" void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}

namespace {

int topUp(Player& p, int count, engine::Random& random) {
  const float forward = p.isIA ? -1.0f : 1.0f;
  int made = 0;
  while (p.activeBalls < count) {
    const engine::Vec3 at = p.spawnPoint->position() + engine::Vec3(random.range(-3.0f, 3.0f), 0, 0);
    p.CreateBall(at, {random.range(-0.8f, 0.8f), forward, 0}).power = 1;
    ++made;
  }
  return made;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 1500;
  GameContent content(app::GameSession::findDataRoot());
  auto scene = std::make_unique<engine::Scene>("GameScene");
  content.loadGameScene(*scene);
  const float dt = 1.0f / 60.0f;
  scene->runFrame(dt);
  GameManager& game = *GameManager::instance;
  LevelManager& level = *game.levelManager;
  game.startSequence(game.StartGame());
  scene->runFrame(dt);
  Player& human = *level.playerScript;
  Player& ia = *level.iaScript;
  const int perSide = game.prefScript->maxBallsPerPlayer + 1;
  engine::Random random(7);
  unsigned long long spawnAllocs = 0, frameAllocs = 0, ballSteps = 0, spawns = 0;
  for (int f = 0; f < frames + 600; ++f) {
    const bool counting = f >= 600;  // warm-up: every pool and cache at its working size
    level.centralBar->node().setPosition({0, 0, 0});
    game.gameOn = true;
    unsigned long long before = allocations;
    // A volley a second on each side, which first takes away the last one's long trails.
    if (f % 60 == 0) {
      human.ClearTrails();
      ia.ClearTrails();
    }
    const int made = topUp(human, perSide, random) + topUp(ia, perSide, random);
    if (counting) {
      spawnAllocs += allocations - before;
      spawns += static_cast<unsigned long long>(made);
      ballSteps += static_cast<unsigned long long>(human.activeBalls + ia.activeBalls);
    }
    before = allocations;
    scene->runFrame(dt);
    if (counting) frameAllocs += allocations - before;
  }
  std::printf("frames %d, live balls %d a side, spawns %llu, ball steps %llu\n", frames, perSide, spawns, ballSteps);
  std::printf("allocations in the spawns %llu, in the frames %llu\n", spawnAllocs, frameAllocs);
  std::printf("allocations per spawn %.2f, per ball step %.4f (per frame %.1f)\n",
              spawns ? static_cast<double>(spawnAllocs) / static_cast<double>(spawns) : 0.0,
              ballSteps ? static_cast<double>(frameAllocs) / static_cast<double>(ballSteps) : 0.0,
              static_cast<double>(frameAllocs) / frames);
  return 0;
}
