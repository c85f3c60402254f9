// Cost of the UI's per-frame work on a screen like the main menu with the full flag list open:
// a ray cast under the pointer and drawing the canvas to a painter that discards everything.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Passes the data pointers it receives to DoNotOptimize, so the compiler can't drop the work of
// building geometry and text while nothing is rasterised.
struct NullPainter : engine::Painter {
  int width() const override { return 540; }
  int height() const override { return 960; }
  void drawGeometry(std::span<const engine::Vertex> v, std::span<const int>, const engine::Texture*) override {
    benchmark::DoNotOptimize(v.data());
  }
  void drawText(std::string_view t, float, engine::Color, engine::Rect, engine::TextAlign) override {
    benchmark::DoNotOptimize(t.data());
  }
  // The answer depends on the size alone, not on the string, so no font is needed and the cost of
  // measuring real text stays out of the figures.
  engine::Vec2 measureText(std::string_view, float size) override { return {size, size}; }
  void pushClip(engine::Rect) override {}
  void popClip() override {}
};

// Member order matters: scene must be declared first, because the initialisers of events and
// canvas create their nodes in it. Both are plain pointers that this struct doesn't delete.
struct FlagMenu {
  engine::Scene scene;
  engine::EventSystem* events = scene.createNode("EventSystem")->addComponent<engine::EventSystem>();
  engine::Canvas* canvas = scene.createNode("Canvas")->addComponent<engine::Canvas>();

  // Builds a list 1200 units high over content of 113 units a row. With 266 rows the content is
  // 30058 units high, so only about 11 rows fit in the list at a time.
  explicit FlagMenu(int rows) {
    engine::Node* list = scene.createNode("FlagScroll", &canvas->node());
    list->addComponent<engine::RectTransform>()->setSizeDelta({800, 1200});
    list->addComponent<engine::Image>();
    auto* scroll = list->addComponent<engine::ScrollView>();
    engine::Node* content = scene.createNode("Content", list);
    auto* crt = content->addComponent<engine::RectTransform>();
    // Anchored to the parent's top edge across its full width: a size delta of 0 in x means
    // exactly as wide as the parent, and the top pivot makes the height extend downwards.
    crt->setAnchors({0, 1}, {1, 1});
    crt->setPivot({0.5f, 1});
    crt->setSizeDelta({0, 113.0f * rows});
    scroll->setContent(crt);
    for (int i = 0; i < rows; ++i) {
      engine::Node* row = scene.createNode("Row" + std::to_string(i), content);
      auto* rt = row->addComponent<engine::RectTransform>();
      rt->setAnchors({0, 1}, {1, 1});
      rt->setPivot({0.5f, 1});
      rt->setSizeDelta({0, 113});
      // Rows stack downwards from the top edge without gaps: row 3 starts at -339.
      rt->setAnchoredPosition({0, -113.0f * i});
      row->addComponent<engine::Image>();
      row->addComponent<engine::Button>();
      engine::Node* label = scene.createNode("Name", row);
      label->addComponent<engine::RectTransform>()->setSizeDelta({500, 100});
      label->addComponent<engine::Text>()->setText("Flag " + std::to_string(i));
    }
  }
};

void BM_RaycastFlagList(benchmark::State& state) {
  FlagMenu menu(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(menu.events->raycastAll({540, 960}));
}
// The argument reaches the benchmark as state.range(0) and becomes the number of rows.
BENCHMARK(BM_RaycastFlagList)->Arg(266);

// The menu is built once outside the timed loop, so this measures redrawing a screen that nothing
// changes between draws.
void BM_DrawFlagList(benchmark::State& state) {
  FlagMenu menu(static_cast<int>(state.range(0)));
  NullPainter painter;
  for (auto _ : state) menu.canvas->draw(painter);
}
BENCHMARK(BM_DrawFlagList)->Arg(266);

}  // namespace

BENCHMARK_MAIN();
