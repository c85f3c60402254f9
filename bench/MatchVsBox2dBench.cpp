// The simulation frame of the real game scene against raw Box2D stepping the same bodies at the
// same poses, interleaved in one run, at 10, 50, 100 and 200 live balls a side: each repetition
// times a run of game frames (one fixed step each: physics, every ball and shooter, the
// managers' per-frame work, nothing drawn), then the same steps on the mirror (every ball placed,
// then one Box2D step). Balls that ended are replaced between frames, outside the timing.
// Prints, per count, the median and spread over the repetitions of the time per frame, the
// per-ball cost, and the ratio game / raw.
//   build/release/bench/MatchVsBox2dBench [repetitions] [balls a side...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Box2dMirror.h"
#include "app/GameSession.h"
#include "arena/LevelManager.h"
#include "engine/core/Random.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFramesPerRun = 25;

void topUp(Player& p, int count, engine::Random& random) {
  const float forward = p.isIA ? -1.0f : 1.0f;
  while (p.activeBalls < count) {
    const engine::Vec3 at = p.spawnPoint->position() + engine::Vec3(random.range(-3.0f, 3.0f), 0, 0);
    p.CreateBall(at, {random.range(-0.8f, 0.8f), forward, 0}).power = 1;
  }
}

void liveBalls(const Player& p, std::vector<Ball*>& out) {
  for (const auto& child : p.ballContainer->children())
    if (Ball* b = child->getComponent<Ball>(); b && !b->ended && !child->destroying()) out.push_back(b);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Result {
  double game, raw, ratio, ratioLow, ratioHigh;
};

Result measure(int perSide, int repetitions) {
  GameContent content(app::GameSession::findDataRoot());
  auto scene = std::make_unique<engine::Scene>("GameScene");
  content.loadGameScene(*scene);
  const float step = scene->time().fixedDeltaTime();
  scene->runFrame(step);
  GameManager& game = *GameManager::instance;
  LevelManager& level = *game.levelManager;
  game.startSequence(game.StartGame());
  scene->runFrame(step);
  Player& human = *level.playerScript;
  Player& ia = *level.iaScript;
  engine::Random random(7);
  int frame = 0;
  const auto keepBusy = [&] {
    // A volley a second on each side, which first takes away the last one's long trails.
    if (frame++ % 60 == 0) {
      human.ClearTrails();
      ia.ClearTrails();
    }
    topUp(human, perSide, random);
    topUp(ia, perSide, random);
    level.centralBar->node().setPosition({0, 0, 0});  // the match never ends
    game.gameOn = true;
  };
  for (int i = 0; i < 150; ++i) {  // long enough for the balls to spread over the arena
    keepBusy();
    scene->runFrame(step);
  }
  Box2dMirror mirror(*scene);
  std::vector<double> gameTimes, rawTimes, ratios;
  std::vector<std::vector<Box2dMirror::BallPose>> framePoses(kFramesPerRun);
  for (int r = 0; r < repetitions; ++r) {
    double gameSeconds = 0;
    for (int f = 0; f < kFramesPerRun; ++f) {
      keepBusy();
      std::vector<Ball*> before;
      liveBalls(human, before);
      liveBalls(ia, before);
      std::vector<engine::Ref<Ball>> refs(before.begin(), before.end());
      const auto t0 = Clock::now();
      scene->runFrame(step);
      gameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
      // Where the game placed the balls still there after this step (an ended one is kept for
      // reuse, so its reference still reads).
      std::vector<Ball*> after;
      for (const engine::Ref<Ball>& b : refs)
        if (b && !b->ended) after.push_back(b.get());
      Box2dMirror::recordPoses(after, framePoses[f]);
    }
    double rawSeconds = 0;
    for (int f = 0; f < kFramesPerRun; ++f) {
      mirror.matchBalls(framePoses[f]);
      const auto t0 = Clock::now();
      mirror.step(framePoses[f], step);
      rawSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    gameTimes.push_back(gameSeconds / kFramesPerRun * 1e6);
    rawTimes.push_back(rawSeconds / kFramesPerRun * 1e6);
    ratios.push_back(gameSeconds / rawSeconds);
  }
  std::sort(ratios.begin(), ratios.end());
  const auto q = [&](double at) { return ratios[static_cast<std::size_t>(at * (ratios.size() - 1))]; };
  return {median(gameTimes), median(rawTimes), q(0.5), q(0.25), q(0.75)};
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
  std::printf("%-10s %12s %12s %14s %22s\n", "per side", "game us", "raw us", "game us/ball", "game/raw median [IQR]");
  std::vector<int> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty()) counts = {10, 50, 100, 200};
  for (int perSide : counts) {
    const Result r = measure(perSide, repetitions);
    std::printf("%-10d %12.1f %12.1f %14.2f %10.2fx [%.2f-%.2f]\n", perSide, r.game, r.raw, r.game / (2.0 * perSide),
                r.ratio, r.ratioLow, r.ratioHigh);
  }
  return 0;
}
