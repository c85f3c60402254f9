// The adaptive AI's candidate search, as one of its turns runs it within a single frame: in the
// real game scene with the AI's gates shown, directionCheckNumber aims each traced through its
// bounces (wall-layer rays) and scored through the gates (gate-layer rays), then sorted. Also one
// path estimate alone. Where gate assignment has not filled the AI's side, the gates of its half
// are shown by hand with the tiers in turn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AiGatesShown.h"
#include "app/GameSession.h"
#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/PercentAndBallPower.h"
#include "shooters/Player.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Arena {
  GameContent content{app::GameSession::findDataRoot()};
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("GameScene");
  Player* ia = nullptr;
  int shownGates = 0;

  Arena() {
    content.loadGameScene(*scene);
    scene->runFrame(kFrame);
    ia = &startMatchWithAiGatesShown(*scene);
    for (const engine::Ref<Multiplicator>& gate : ia->multiplicatorOnSide)
      if (gate && gate->colid->inWorld()) shownGates += 1;
  }
};

void BM_AiCandidateSearch(benchmark::State& state) {
  Arena arena;
  const int n = GameManager::instance->prefScript->directionCheckNumber;
  long power = 0;
  for (auto _ : state) {
    const std::vector<PercentAndBallPower> candidates = arena.ia->ScoreCandidates(n);
    power += candidates.back().ballPower;
    benchmark::DoNotOptimize(candidates.data());
  }
  state.counters["candidates"] = n;
  state.counters["gates"] = arena.shownGates;
  state.counters["bestPower"] = static_cast<double>(power) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AiCandidateSearch)->Unit(benchmark::kMicrosecond);

void BM_AiPathPower(benchmark::State& state) {
  Arena arena;
  const engine::Vec3 dir = arena.ia->pointerContainer->up();
  for (auto _ : state) benchmark::DoNotOptimize(arena.ia->PathPower(dir));
  state.counters["gates"] = arena.shownGates;
}
BENCHMARK(BM_AiPathPower)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
