// The adaptive AI's candidate search in the real game scene (the AI's gates shown) against the
// same ray casts on raw Box2D holding the same bodies, interleaved in one run: each repetition
// times a batch of searches (directionCheckNumber aims, each traced through its bounces with
// wall-layer rays and scored with gate-layer rays), then a batch of the same traces done with
// raw closest and all-hits casts, along the very aims the searches drew (a fixed set of aims
// cast over and over would run faster on the processor's warmed branch history than the
// searches' new ones do). Prints the median and spread of the ratio.
//   build/release/bench/AiVsRaycastBench [repetitions]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AiGatesShown.h"
#include "Box2dMirror.h"
#include "app/GameSession.h"
#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/PathTracer.h"
#include "shooters/PercentAndBallPower.h"
#include "shooters/Player.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSearchesPerRun = 40;

// PathTracer's trace and score, on the mirror.
int rawPower(Box2dMirror& mirror, const Player& ia, engine::Vec3 dir, std::uint32_t walls, std::uint32_t gates) {
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  const engine::Vec3 start = ia.spawnPoint->position();
  engine::Vec3 last = start, heading = dir;
  float remaining = PathTracer::kBudget;
  int met = 0;
  for (int steps = 0; remaining > 0 && steps < PathTracer::kMaxSegments; ++steps) {
    const engine::Vec3 origin = last + heading * PathTracer::kStartOffset;
    const engine::Vec3 far = origin + glm::normalize(heading) * PathTracer::kRayLength;
    b2Vec2 point, normal;
    bool central = false;
    engine::Vec3 next;
    const bool hit = mirror.raycast({origin.x, origin.y}, {far.x, far.y}, walls, point, normal, central);
    if (hit) {
      next = {point.x + normal.x * PathTracer::kStandOff, point.y + normal.y * PathTracer::kStandOff, start.z};
      heading = pref.GoOnlyForward(ia, {glm::reflect(engine::Vec2(heading.x, heading.y), {normal.x, normal.y}), 0});
    } else {
      next = last + heading * remaining;
      next.z = start.z;
    }
    met += mirror.raycastAll({last.x, last.y}, {next.x, next.y}, gates);
    if (hit && central) break;
    remaining -= glm::distance(last, next);
    last = next;
  }
  return met;
}

double quantile(std::vector<double> v, double at) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(at * (v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
  GameContent content(app::GameSession::findDataRoot());
  auto scene = std::make_unique<engine::Scene>("GameScene");
  content.loadGameScene(*scene);
  scene->runFrame(1.0f / 60);
  GameManager& game = *GameManager::instance;
  Player& ia = startMatchWithAiGatesShown(*scene);
  Box2dMirror mirror(*scene);
  const int n = game.prefScript->directionCheckNumber;
  const auto walls = static_cast<std::uint32_t>(game.prefScript->wallLayer);
  const auto gates = static_cast<std::uint32_t>(game.prefScript->multiLayer);
  // The aims each search drew (one at random in each slice), for the raw side.
  std::vector<float> drawn(static_cast<std::size_t>(kSearchesPerRun * n));
  std::vector<engine::Vec3> aims(drawn.size());
  std::vector<double> gameTimes, rawTimes, ratios;
  long sink = 0;
  for (int r = 0; r < repetitions; ++r) {
    auto t0 = Clock::now();
    for (int s = 0; s < kSearchesPerRun; ++s) {
      const std::vector<PercentAndBallPower>& found = ia.ScoreCandidates(n);
      sink += found.back().ballPower;
      for (int i = 0; i < n; ++i) drawn[static_cast<std::size_t>(s * n + i)] = found[static_cast<std::size_t>(i)].percent;
    }
    const double g = std::chrono::duration<double>(Clock::now() - t0).count();
    for (std::size_t i = 0; i < drawn.size(); ++i) {  // untimed: the cannon's direction for each aim
      ia.pointerContainer->setLocalRotation(engine::angleAxis(ia.angleMax * drawn[i], engine::Vec3(0, 0, 1)));
      aims[i] = ia.pointerContainer->up();
    }
    t0 = Clock::now();
    for (const engine::Vec3& aim : aims) sink += rawPower(mirror, ia, aim, walls, gates);
    const double w = std::chrono::duration<double>(Clock::now() - t0).count();
    gameTimes.push_back(g / kSearchesPerRun * 1e6);
    rawTimes.push_back(w / kSearchesPerRun * 1e6);
    ratios.push_back(g / w);
  }
  std::printf("candidates %d, mirror bodies %d (sink %ld)\n", n, mirror.staticBodies(), sink % 7);
  std::printf("search us median %.1f, raw casts us median %.1f, search/raw median %.2fx [IQR %.2f-%.2f]\n",
              quantile(gameTimes, 0.5), quantile(rawTimes, 0.5), quantile(ratios, 0.5), quantile(ratios, 0.25),
              quantile(ratios, 0.75));
  return 0;
}
