// Cost of one tween update with 10,000 tweens running, per kind of target, and of making and
// finishing tweens in bulk.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Graphic.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;

// Building the scene happens once, before the timed loop, so only update is measured. The endless
// yoyo loops keep the number of running tweens at kTweens, which makes every iteration do
// comparable work.
void BM_UpdateFloats(benchmark::State& state) {
  engine::Scene scene;
  // Sized up front because each tween's lambdas keep a raw pointer to its element; growing the
  // vector later could move the floats and leave those pointers dangling.
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    // Durations run from 0.5 s (i = 0) to 1.4999 s (i = 9999), so the tweens turn round on
    // different frames instead of all at once.
    scene.system<engine::TweenManager>()
        .tweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.5f + i * 1e-4f)
        .setLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) {
    scene.system<engine::TweenManager>().update(kFrame, kFrame);
    benchmark::DoNotOptimize(values.data());
  }
  // Counts one item per tween and update, so the report reads as tweens per second.
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateFloats)->Unit(benchmark::kMicrosecond);

// Nodes two deep, so world positions go through a parent.
void BM_UpdateWorldMoves(benchmark::State& state) {
  engine::Scene scene;
  engine::Node* parent = scene.createNode("parent");
  // An offset parent makes world and local positions differ: a child at local (0, 0, 0) sits at
  // world (1, 2, 0).
  parent->setPosition({1, 2, 0});
  for (int i = 0; i < kTweens; ++i) {
    engine::Node* n = scene.createNode("n", parent);
    scene.system<engine::TweenManager>()
        .move(*n, {float(i % 100), 5, 0}, 1.0f)
        .setEase(engine::Ease::InOutSine)
        .setLoops(-1, engine::LoopType::Yoyo);
  }
  for (auto _ : state) scene.system<engine::TweenManager>().update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateWorldMoves)->Unit(benchmark::kMicrosecond);

void BM_UpdateRotations(benchmark::State& state) {
  // The benchmark argument is cast to the enum unchecked, so the range registered below has to
  // stay within values that RotateMode defines.
  const auto mode = static_cast<engine::RotateMode>(state.range(0));
  engine::Scene scene;
  for (int i = 0; i < kTweens; ++i) {
    engine::Node* n = scene.createNode("n");
    // 270 degrees is past half a turn, where going the short way (-90) and turning by the literal
    // angle give different paths.
    scene.system<engine::TweenManager>()
        .rotate(*n, {0, 0, 270}, 1.0f, mode)
        .setLoops(-1, engine::LoopType::Incremental);
  }
  for (auto _ : state) scene.system<engine::TweenManager>().update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
// Registers four runs, for modes 0 to 3, and labels each with its mode so the kinds can be
// compared.
BENCHMARK(BM_UpdateRotations)->DenseRange(0, 3)->ArgName("mode")->Unit(benchmark::kMicrosecond);

// A mix like a busy screen: scales, fades, y-only moves, floats; a quarter still in their delay.
void BM_UpdateMixed(benchmark::State& state) {
  engine::Scene scene;
  // Only every fourth float is driven by a tween, but the vector has an entry for each i so that
  // the loop index can be used directly.
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    engine::Node* n = scene.createNode("n");
    engine::Tween* t = nullptr;
    // Each case gets a quarter of the tweens, 2,500. They leave their tween in t, so the loop, id
    // and delay settings common to the mix are applied in one place after the switch.
    switch (i % 4) {
      case 0:
        t = &scene.system<engine::TweenManager>().scale(*n, {1.2f, 1.2f, 1.2f}, 0.25f);
        break;
      case 1:
        t = &scene.system<engine::TweenManager>().fade(*n->addComponent<engine::Graphic>(), 0, 1);
        break;
      case 2:
        t = &scene.system<engine::TweenManager>().moveY(*n, 3, 0.7f);
        break;
      default: {
        float* v = &values[i];
        t = &scene.system<engine::TweenManager>().tweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1, 2);
      }
    }
    // Gives 50 ids, "Idle_0" to "Idle_49", each shared by 200 tweens.
    t->setLoops(-1, engine::LoopType::Yoyo).setId("Idle_" + std::to_string(i % 50));
    // At 60 updates per simulated second this delay takes about 6e10 iterations to run out, so
    // these tweens stay waiting for the whole benchmark. They still count as items below.
    if (i % 4 == 3) t->setDelay(1e9f);
  }
  for (auto _ : state) scene.system<engine::TweenManager>().update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_UpdateMixed)->Unit(benchmark::kMicrosecond);

// Making 10,000 one-frame tweens and running the frame that completes and frees them all.
void BM_MakeAndFinish(benchmark::State& state) {
  engine::Scene scene;
  std::vector<float> values(kTweens, 0.0f);
  int completions = 0;
  // Creation is timed together with the update. Each batch finishes within its own iteration, so
  // the next one starts from the same load instead of piling up.
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[i];
      // Half a frame long, so a single update of kFrame passes the end.
      scene.system<engine::TweenManager>()
          .tweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1, kFrame * 0.5f)
          .onComplete([&completions] { ++completions; });
    }
    scene.system<engine::TweenManager>().update(kFrame, kFrame);
  }
  benchmark::DoNotOptimize(completions);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_MakeAndFinish)->Unit(benchmark::kMicrosecond);

// Killing by id among 10,000 running tweens (the id scan), then refilling.
void BM_KillByIdAmong10k(benchmark::State& state) {
  engine::Scene scene;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    // Each id is unique, so a kill by id matches one tween among the 10,000.
    scene.system<engine::TweenManager>()
        .tweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1, 10)
        .setId("CanonScale" + std::to_string(i));
  }
  float extra = 0;
  for (auto _ : state) {
    // The replacement takes over the killed id, so the next iteration again finds one match and
    // the count stays at 10,000. No update runs in this loop, so the tweens don't advance or
    // finish by themselves.
    scene.system<engine::TweenManager>().killAll("CanonScale5000");
    scene.system<engine::TweenManager>()
        .tweenFloat([&extra] { return extra; }, [&extra](float x) { extra = x; }, 1, 10)
        .setId("CanonScale5000");
  }
  // One item is one kill and refill, not one per tween as in the benchmarks above.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KillByIdAmong10k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
