// The UI tween sequencer at the scale of a busy screen: 200 tweened panels (an image and a
// caption each) with four records apiece (a rise, a pop, a turn and a fade).
//   BM_ShowAll200x4:       ShowAll on all 200 elements in one frame, each completing the run it
//                          interrupts (its end values, its chains) before it launches again.
//   BM_Frame800UiTweens:   one frame of the scene with those 800 tweens running.
// Build: cmake --preset release && cmake --build --preset release; run build/release/bench/MagicUiBench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/MagicUIElement.h"

namespace {

constexpr int kElements = 200;
constexpr float kFrame = 1.0f / 60;

using Infos = MagicDatas::TweenInfos;

struct Screen {
  engine::Scene scene;
  std::vector<MagicUIElement*> elements;

  Screen() {
    engine::Node* canvas = scene.createNode("Canvas");
    canvas->addComponent<engine::Canvas>();
    for (int i = 0; i < kElements; ++i) {
      engine::Node* panel = scene.createNode("Panel" + std::to_string(i), canvas);
      panel->setActive(false);  // its element initialises its records when it becomes active
      auto* rect = panel->addComponent<engine::RectTransform>();
      rect->setAnchoredPosition({float(i % 10) * 100, float(i / 10) * 90});
      auto* image = panel->addComponent<engine::Image>();
      engine::Node* caption = scene.createNode("Caption", panel);
      caption->addComponent<engine::RectTransform>();
      caption->addComponent<engine::Text>()->setText("新球解锁");
      auto* element = panel->addComponent<MagicUIElement>();
      const engine::Vec2 p = rect->anchoredPosition();
      Infos base;
      base.TargetRectTransform = engine::Ref<engine::RectTransform>(rect);
      base.moveStart = base.moveEnd = {p.x, p.y, 0};
      base.duration = 2;
      Infos rise = base;
      rise.type = MagicDatas::MagicType::Move;
      rise.moveStart.y -= 80;
      rise.scaleStart = {0.5f, 0.5f, 1};
      rise.easeType = 27;
      Infos pop = base;
      pop.type = MagicDatas::MagicType::Scale;
      pop.noStartValues = true;
      pop.easeType = 27;
      Infos turn = base;
      turn.type = MagicDatas::MagicType::Rotate;
      turn.noStartValues = true;
      turn.rotationEnd = {0, 0, 10};
      turn.loopNumber = 2;
      turn.loopType = 1;
      Infos fade = base;
      fade.type = MagicDatas::MagicType::Fade;
      fade.noStartValues = true;
      fade.targetImage = engine::Ref<engine::Image>(image);
      fade.FadeStart = 0;
      element->showTweens = {rise, pop, turn, fade};
      elements.push_back(element);
      panel->setActive(true);
    }
    scene.runFrame(kFrame);  // every element active and initialised
  }
  void showAll() {
    for (MagicUIElement* e : elements) e->ShowAll();
  }
};

void BM_ShowAll200x4(benchmark::State& state) {
  Screen screen;
  screen.showAll();
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    screen.showAll();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    screen.scene.runFrame(kFrame);  // frees the slots of the runs just completed (not timed)
  }
  state.SetItemsProcessed(state.iterations() * kElements * 4);
}
BENCHMARK(BM_ShowAll200x4)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Frame800UiTweens(benchmark::State& state) {
  Screen screen;
  auto& tweens = screen.scene.system<engine::TweenManager>();
  screen.showAll();
  screen.scene.runFrame(kFrame);
  for (auto _ : state) {
    screen.scene.runFrame(kFrame);
    if (screen.scene.time().frameCount() % 90 == 0) {  // restart the runs before they end
      state.PauseTiming();
      screen.showAll();
      screen.scene.runFrame(kFrame);
      state.ResumeTiming();
    }
  }
  state.counters["tweens"] = tweens.count();
  if (tweens.count() != kElements * 4) state.SkipWithError("the screen does not run 800 tweens");
}
BENCHMARK(BM_Frame800UiTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
