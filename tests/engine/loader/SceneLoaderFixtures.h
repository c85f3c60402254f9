/*
 * Gives the loader tests components whose describe methods hand their members, by name, to a
 * Fields object, so one description lists what a data file may set. Probe covers the widest range
 * and nests Tier both as a single record and as a list. LoaderTest registers the component types
 * and two named materials, and its loader is given both registries. What awake records in Probe
 * lets a test check afterwards how far loading had come when the hook ran.
 */
#pragma once
// Test-only components and records that exercise every kind of field, and a fixture with
// registries and a loader rooted at tests/fixtures/data.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/loader/SceneLoader.h"

namespace fixtures {

using namespace engine;

struct TestMaterial {
  std::string shader;
};

// A plain record, as in a tier table.
struct Tier {
  int ballAdded = 0;
  int weight = 1;
  std::shared_ptr<TestMaterial> material;
  Ref<Node> anchor;
  void describe(Fields& f) {
    f.field("ballAdded", ballAdded);
    f.field("weight", weight);
    f.asset("material", material);
    f.ref("anchor", anchor);
    f.check("weight", weight >= 0, "must not be negative");
  }
};

enum class Mood { Calm, Angry };

class Probe : public Component {
 public:
  float speed = 1.5f;
  int count = 7;
  bool on = false;
  std::string label = "default";
  Vec2 v2{0, 0};
  Vec3 v3{0, 0, 0};
  Color tint;
  std::vector<float> weights;
  std::vector<std::string> names;
  std::vector<Vec3> points;
  Mood mood = Mood::Calm;
  Ref<Node> target;
  Ref<Probe> buddy;
  std::vector<Ref<Node>> waypoints;
  Tier best;
  std::vector<Tier> tiers;
  std::shared_ptr<TestMaterial> material;
  std::vector<std::shared_ptr<TestMaterial>> palette;
  TemplateRef shotTemplate;
  std::vector<TemplateRef> shotTemplates;
  float divisor = 1;

  // What awake saw, and how many awakes ran in all.
  bool targetSetInAwake = false;
  // Kept apart from speed, so a test can compare what awake saw with the value held after loading.
  float speedInAwake = 0;
  // Shared by all probes and not reset between tests, so a test takes the count first and compares
  // the difference.
  static inline int awakes = 0;

  void describe(Fields& f) override {
    f.field("speed", speed);
    f.field("count", count);
    f.field("on", on);
    f.field("label", label);
    f.field("v2", v2);
    f.field("v3", v3);
    f.field("tint", tint);
    f.field("weights", weights);
    f.field("names", names);
    f.field("points", points);
    f.choice("mood", mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
    f.ref("target", target);
    f.ref("buddy", buddy);
    f.ref("waypoints", waypoints);
    f.record("best", best);
    f.list("tiers", tiers);
    f.asset("material", material);
    f.asset("palette", palette);
    f.templ("shotTemplate", shotTemplate);
    f.templ("shotTemplates", shotTemplates);
    f.field("divisor", divisor);
    f.check("divisor", divisor != 0, "must not be 0");
    // The condition goes in as a callable, while the divisor check above computes its result
    // during this call.
    f.check("buddy", [this] { return buddy.get() != this; }, "must not be the probe itself");
  }
  void awake() override {
    ++awakes;
    targetSetInAwake = static_cast<bool>(target);
    speedInAwake = speed;
  }
};

class Follower : public Component {
 public:
  Ref<Node> leader;
  Ref<Probe> probe;
  void describe(Fields& f) override {
    f.ref("leader", leader);
    f.ref("probe", probe);
  }
};

class Plain : public Component {};

// A component that cannot be copied: a template holding one is built from its file each time.
class Unique : public Component {
 public:
  // Declaring a copy constructor, even a deleted one, suppresses the implicit default constructor,
  // so it has to be requested.
  Unique() = default;
  Unique(const Unique&) = delete;
  int value = 0;
  void describe(Fields& f) override { f.field("value", value); }
};

inline std::string dataRoot() { return std::string(TUGSHOT_SOURCE_DIR) + "/tests/fixtures/data"; }

class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() {
    types.registerType<Probe>("Probe");
    types.registerType<Follower>("Follower");
    types.registerType<Plain>("Plain");
    types.registerType<Unique>("Unique");
    assets.declareKind<TestMaterial>("material");
    assets.add("red", red);
    assets.add("blue", blue);
  }

  // The fixture keeps its own pointers, so tests can check that a loaded field shares this very
  // object.
  std::shared_ptr<TestMaterial> red = std::make_shared<TestMaterial>(TestMaterial{"red"});
  std::shared_ptr<TestMaterial> blue = std::make_shared<TestMaterial>(TestMaterial{"blue"});
  ComponentRegistry types;
  AssetRegistry assets;
  // Members are initialised in declaration order, so both registries must stay above the loader.
  // The constructor body fills them after this line has run.
  SceneLoader loader{types, assets, dataRoot()};
};

}  // namespace fixtures
