// Cost of advancing timed sequences: one frame of a scene holding many running sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/SequenceScheduler.h"

namespace {

using engine::Sequence;

constexpr float kFrame = 1.0f / 60;
constexpr int kOwners = 100;

struct Owner : engine::Component {};

Sequence everyFrame(long* steps) {
  for (;;) {
    ++*steps;
    co_await engine::nextFrame();
  }
}

Sequence shortWaits(long* steps, float seconds) {
  for (;;) {
    ++*steps;
    co_await engine::wait(seconds);
  }
}

Sequence oneFrame(long* steps) {
  ++*steps;
  co_await engine::nextFrame();
}

Sequence nestedEveryFrame(long* steps) {
  for (;;) co_await oneFrame(steps);
}

Sequence untilFlag(long* steps, const bool* flag) {
  for (;;) {
    ++*steps;
    co_await engine::waitUntil([flag] { return *flag; });
  }
}

// A scene whose sequences are spread over kOwners components.
struct World {
  engine::Scene scene;
  std::vector<Owner*> owners;
  long steps = 0;
  World() {
    for (int i = 0; i < kOwners; ++i) owners.push_back(scene.createNode("n")->addComponent<Owner>());
  }
  Owner& owner(int i) { return *owners[static_cast<size_t>(i % kOwners)]; }
};

void report(benchmark::State& state, long steps) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["steps/frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}

void BM_NextFrame(benchmark::State& state) {
  World w;
  for (int i = 0; i < state.range(0); ++i) (void)w.owner(i).startSequence(everyFrame(&w.steps));
  w.steps = 0;
  for (auto _ : state) w.scene.runFrame(kFrame);
  report(state, w.steps);
}
BENCHMARK(BM_NextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Waits of 0.05 to 0.5 s: most sequences are polled without resuming.
void BM_ShortWaits(benchmark::State& state) {
  World w;
  for (int i = 0; i < state.range(0); ++i)
    (void)w.owner(i).startSequence(shortWaits(&w.steps, 0.05f * static_cast<float>(1 + i % 10)));
  w.steps = 0;
  for (auto _ : state) w.scene.runFrame(kFrame);
  report(state, w.steps);
}
BENCHMARK(BM_ShortWaits)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each frame every sequence's nested child ends and a new one starts: two resumptions and a
// coroutine frame allocated per sequence per frame.
void BM_NestedChildren(benchmark::State& state) {
  World w;
  for (int i = 0; i < state.range(0); ++i) (void)w.owner(i).startSequence(nestedEveryFrame(&w.steps));
  w.steps = 0;
  for (auto _ : state) w.scene.runFrame(kFrame);
  report(state, w.steps);
}
BENCHMARK(BM_NestedChildren)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Conditions tested every frame, true every other frame.
void BM_WaitUntil(benchmark::State& state) {
  World w;
  bool flag = false;
  for (int i = 0; i < state.range(0); ++i) (void)w.owner(i).startSequence(untilFlag(&w.steps, &flag));
  w.steps = 0;
  for (auto _ : state) {
    flag = !flag;
    w.scene.runFrame(kFrame);
  }
  report(state, w.steps);
}
BENCHMARK(BM_WaitUntil)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting 10,000 sequences that end after one frame, then running that frame.
void BM_StartAndEnd(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) (void)w.owner(i).startSequence(oneFrame(&w.steps));
    w.scene.runFrame(kFrame);
  }
  report(state, w.steps);
}
BENCHMARK(BM_StartAndEnd)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The scene's frame with no sequences at all, for comparison.
void BM_EmptyFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.scene.runFrame(kFrame);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
