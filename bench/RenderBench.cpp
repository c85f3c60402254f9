// One frame at 540 x 960 with the software renderer: a busy arena (200 balls with trails, 60
// world labels) and a stand-in for a full UI screen (40 rounded panels with text). Every
// variant includes the camera's background and the arena floor; BM_EmptyArena is just those.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"

using engine::Color;
using engine::Vec3;

namespace {

// Builds the scene once in its constructor, which also flies the balls to fill their trails. balls
// and velocity run in parallel, index for index.
struct Arena {
  engine::Scene scene;
  engine::SceneRenderer renderer;
  std::vector<engine::Node*> balls;
  std::vector<Vec3> velocity;

  Arena(int ballCount, int labelCount, int panelCount) {
    engine::Node* cam = scene.createNode("Camera");
    cam->setPosition({0, -8.2f, -12.5f});
    cam->setEulerAngles({-30, 0, 0});
    cam->addComponent<engine::Camera>()->setFieldOfView(44);

    auto* floor = scene.createNode("Floor")->addComponent<engine::ShapeRenderer>();
    floor->setRoundedRectangle({6.3f, 11.8f}, 0.35f);
    floor->material().splitParameter = "Height";
    floor->material().setFloat("Height", 0.3f);
    floor->setSortingOrder(-10);

    // The fixed seed gives the same picture on each run. Balls and labels draw from this one
    // sequence, so an added or reordered draw shifts all that follow.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(-2.8f, 2.8f), y(-5.4f, 5.4f), angle(0, 6.2831853f);
    for (int i = 0; i < ballCount; ++i) {
      engine::Node* ball = scene.createNode("Ball");
      ball->setPosition({x(random), y(random), 0});
      const Color c = i % 2 ? Color::rgb(38, 108, 240) : Color::rgb(232, 56, 72);
      auto* trail = ball->addComponent<engine::TrailRenderer>();
      trail->setTime(0.28f);
      trail->setWidths(0.26f, 0.02f);
      trail->setColorGradient({c.withAlpha(0.75f), c.withAlpha(0)});
      auto* body = ball->addComponent<engine::ShapeRenderer>();
      body->setCircle(0.16f);
      body->material().color = c;
      balls.push_back(ball);
      const float a = angle(random);
      velocity.push_back(Vec3(std::cos(a), std::sin(a), 0) * 5.0f);
    }
    for (int i = 0; i < labelCount; ++i) {
      engine::Node* n = scene.createNode("Label");
      // Slightly nearer the camera, which sits at negative z, than the balls at z = 0.
      n->setPosition({x(random), y(random), -0.01f});
      auto* label = n->addComponent<engine::TextLabel3D>();
      static const char* const kValues[] = {"x2", "x3", "x4", "x5"};
      label->setText(kValues[i % 4]);
      label->setFontSize(0.42f);
    }
    // Fill the trails: a third of a second of flight.
    for (int f = 0; f < 20; ++f) {
      // Nothing else moves the balls, so they are placed by hand before each scene frame, letting
      // the trails see a new position. The 20 frames last 0.33 s, longer than the trails' 0.28 s,
      // so the trails reach full length. Balls fly about 1.67 units with no bounce and may end
      // beyond the floor's edge.
      for (size_t i = 0; i < balls.size(); ++i) balls[i]->setPosition(balls[i]->position() + velocity[i] / 60.0f);
      scene.runFrame(1.0f / 60);
    }
    if (panelCount > 0)
      renderer.addOverlay([panelCount](engine::Painter& p) {
        for (int i = 0; i < panelCount; ++i) {
          // Four panels a row, 130 apart across and 90 down: panel 5 is in column 1, row 1, at
          // (150, 130). The last of 40 ends at (530, 920), just inside the 540 x 960 target.
          const engine::Rect r{20.0f + (i % 4) * 130.0f, 40.0f + (i / 4) * 90.0f, 120, 70};
          engine::shapes::roundedRect(p, r, 16, Color{1, 1, 1, 0.85f});
          // The number makes each panel's text different, so no two panels can share one cached
          // text.
          p.drawText(i % 2 ? "升级 " + std::to_string(i) : "关卡 " + std::to_string(i), 26, Color::rgb(40, 40, 60), r,
                     engine::TextAlign::Center);
        }
      });
  }
};

void renderFrame(benchmark::State& state, int balls, int labels, int panels) {
  engine::FontLibrary fonts(engine::FontLibrary::locate());
  engine::OffscreenTarget target(540, 960, fonts);
  Arena arena(balls, labels, panels);
  target.render(arena.scene, arena.renderer);  // warm the text cache
  for (auto _ : state) {
    // The scene is not run between renders, so each pass draws the same still frame and the time
    // holds no simulation work.
    target.render(arena.scene, arena.renderer);
    benchmark::ClobberMemory();
  }
  state.counters["world renderers"] = arena.renderer.lastDrawCount();
}

// The variants differ just in their counts of balls, labels and panels, so subtracting
// BM_EmptyArena from another leaves roughly the cost of what that one adds.
void BM_FullFrame(benchmark::State& state) { renderFrame(state, 200, 60, 40); }
void BM_ArenaOnly(benchmark::State& state) { renderFrame(state, 200, 60, 0); }
void BM_UiOnly(benchmark::State& state) { renderFrame(state, 0, 0, 40); }
void BM_EmptyArena(benchmark::State& state) { renderFrame(state, 0, 0, 0); }

}  // namespace

// Milliseconds make the result easy to hold against a frame budget, such as 16.7 ms at 60 frames a
// second.
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyArena)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
