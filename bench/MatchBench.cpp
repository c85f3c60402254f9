// A whole match played headless as fast as the machine allows: the real game scene, the autoplay
// bot on the human's side from the start tap to the outcome. Loading the scene is left out of the
// timing, and nothing is drawn, as in a headless run. The "game_seconds" rate is the match's game
// time per second of wall time, the speed of a headless run as a multiple of real time. The
// argument is the saved ball level: 0 for a new player, 12 for volleys of 15 balls (more balls in
// flight, shorter matches).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/GameContent.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Ten minutes of game time: a match still running then is cut off (and counted).
constexpr int kFrameLimit = 60 * 600;

void BM_WholeMatch(benchmark::State& state) {
  GameContent content(app::GameSession::findDataRoot());
  std::uint32_t seed = 1;
  double gameSeconds = 0, frames = 0, unfinished = 0, won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Random::shared().seed(seed);
    auto store = std::make_shared<engine::MemoryStore>();
    store->setInt("BallLevel", static_cast<int>(state.range(0)));
    auto scene = std::make_unique<engine::Scene>("GameScene");
    scene->setStore(store);
    scene->setDrawn(false);  // as in a headless run, which takes no picture
    content.loadGameScene(*scene);
    auto* bot = scene->createNode("AutoPlayer")->addComponent<AutoPlayer>(seed++);
    state.ResumeTiming();

    int n = 0;
    while (bot->matchesWon() + bot->matchesLost() == 0 && n < kFrameLimit) {
      scene->runFrame(kFrame);
      ++n;
    }

    state.PauseTiming();
    frames += n;
    gameSeconds += n * kFrame;
    unfinished += bot->matchesWon() + bot->matchesLost() == 0;
    won += bot->matchesWon();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["game_seconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["frames_per_match"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
  state.counters["unfinished"] = benchmark::Counter(unfinished, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMatch)->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
