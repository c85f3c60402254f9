// Cost of instantiating a cached template (a ball-sized one: a root with three components and a
// child, fields, references) and of loading a scene file from disk. The game's own templates are
// measured as a match uses them: a fresh scene, copies of the template (the ball, a gate effect,
// a level with its gates), then the scene torn down, all timed; "copies" is the rate of copies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "app/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/loader/SceneLoader.h"
#include "game/GameContent.h"

namespace {

using namespace engine;

class Mover : public Component {
 public:
  float speed = 0, power = 1;
  int bounces = 0;
  Vec3 direction{0, 1, 0};
  Color tint;
  Ref<Node> trail;
  void describe(Fields& f) override {
    f.field("speed", speed);
    f.field("power", power);
    f.field("bounces", bounces);
    f.field("direction", direction);
    f.field("tint", tint);
    f.ref("trail", trail);
    f.check("speed", speed > 0, "must be positive");
  }
};

class Trail : public Component {
 public:
  Ref<Mover> owner;
  std::vector<float> widths;
  void describe(Fields& f) override {
    f.ref("owner", owner);
    f.field("widths", widths);
  }
};

std::filesystem::path writeData() {
  const auto dir = std::filesystem::temp_directory_path() / ("tugshot-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "ball.json") << R"({"nodes": [{"name": "Ball", "tag": "Ball", "layer": 2,
    "components": [{"type": "Mover", "fields": {"speed": 12, "power": 1, "bounces": 3,
      "direction": [0, 1, 0], "tint": "#3080ffff", "trail": "/Ball/Trail"}}],
    "children": [{"name": "Trail", "components": [{"type": "Trail",
      "fields": {"owner": "/Ball", "widths": [0.3, 0.2, 0.1]}}]}]}]})";
  return dir;
}

void BM_InstantiateCachedTemplate(benchmark::State& state) {
  const auto dir = writeData();
  ComponentRegistry types;
  types.registerType<Mover>("Mover");
  types.registerType<Trail>("Trail");
  AssetRegistry assets;
  SceneLoader loader(types, assets, dir);
  const TemplateRef ball = loader.loadTemplate("ball.json");
  Scene scene;
  Node* container = scene.createNode("Balls");
  for (auto _ : state) {
    Node* copy = ball.instantiate(*container);
    benchmark::DoNotOptimize(copy);
    scene.destroyImmediate(*copy);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateCachedTemplate);

void BM_LoadSceneFile(benchmark::State& state) {
  const auto dir = writeData();
  ComponentRegistry types;
  types.registerType<Mover>("Mover");
  types.registerType<Trail>("Trail");
  AssetRegistry assets;
  SceneLoader loader(types, assets, dir);
  for (auto _ : state) {
    Scene scene;
    benchmark::DoNotOptimize(loader.loadScene(scene, "ball.json"));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile);

// Copies of one of the game's templates in a fresh scene, then the scene torn down.
void gameTemplateCopies(benchmark::State& state, const char* file) {
  GameContent content(app::GameSession::findDataRoot());
  const TemplateRef prefab = content.loader().loadTemplate(file);
  const auto copies = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>("Copies");
    Node* container = scene->createNode("Container");
    for (int i = 0; i < copies; ++i) benchmark::DoNotOptimize(prefab.instantiate(*container));
    scene.reset();
  }
  state.counters["copies"] = benchmark::Counter(static_cast<double>(state.iterations()) * copies, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(gameTemplateCopies, Ball, "templates/ball.json")->Arg(100);
BENCHMARK_CAPTURE(gameTemplateCopies, MultiFx, "templates/multiFx.json")->Arg(100);
BENCHMARK_CAPTURE(gameTemplateCopies, Level, "templates/levels/level3.json")->Arg(4);

}  // namespace

BENCHMARK_MAIN();
