// How fast the headless runner turns frames: empty scenes and scenes with many updating components.
#include <benchmark/benchmark.h>

#include "app/HeadlessRunner.h"
#include "engine/core/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  // Scaling by the frame's delta time makes the angle grow by 90 per second of scene time whatever
  // the step; a 1/60 s frame adds 1.5.
  void update() override { angle += 90.0f * scene().time().deltaTime(); }
};

void BM_HeadlessFrames(benchmark::State& state) {
  engine::Scene scene;
  // With an argument of 0 nothing is added, so that run gives the cost of an empty frame to set
  // against the 100 and 1000 component runs.
  for (int64_t i = 0; i < state.range(0); ++i) scene.createNode("Spinner")->addComponent<Spinner>();
  app::HeadlessRunner runner(scene);
  for (auto _ : state) runner.runFrames(1);
  // Each iteration runs one frame, so the reported items per second are frames per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrames)->Arg(0)->Arg(100)->Arg(1000);

void BM_SynthesiseClip(benchmark::State& state) {
  engine::AudioClip::Tone tone;
  tone.seconds = 0.2f;
  tone.startHz = 600;
  tone.endHz = 200;
  // DoNotOptimize keeps the otherwise unused clip, so the compiler cannot drop the work being
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClip::synthesise(tone));
}
BENCHMARK(BM_SynthesiseClip);

}  // namespace

BENCHMARK_MAIN();
