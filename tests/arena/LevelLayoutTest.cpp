// Level layouts: every shipped layout loads and has the geometry the match relies on; the line
// search groups gates by rounded height; layouts that cannot be played are refused at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "arena/ArenaRig.h"
#include "arena/Level.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/data/LoadError.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace {

using arena_test::ArenaRig;

// A mask has one bit per layer, so a gate on layer 10 matches a mask containing 1 << 10 = 1024.
// Unsigned on both sides keeps bit 31 usable.
bool onLayerOf(const engine::Node& n, int mask) { return ((1u << n.layer()) & static_cast<unsigned>(mask)) != 0; }

TEST(LevelLayouts, EveryShippedLayoutHasTheGeometryTheMatchNeeds) {
  namespace fs = std::filesystem;
  // The folder is read instead of a fixed list, so a layout added there is checked too; the set
  // gives a stable order, which the directory iterator doesn't promise.
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(arena_test::sourceDir() + "/data/templates/levels"))
    files.insert("templates/levels/" + entry.path().filename().string());
  ASSERT_GE(files.size(), 5u);

  ArenaRig rig;
  const int wallMask = rig.pref->wallLayer, multiMask = rig.pref->multiLayer;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    engine::Node* root = rig.content.loader->loadTemplate(file).instantiate(rig.world.scene());
    Level* level = root->getComponent<Level>();
    ASSERT_NE(level, nullptr);
    std::vector<Multiplicator*> gates;
    level->multiplicatorContainer->getComponentsInChildren(gates);
    for (Multiplicator* g : gates) {
      EXPECT_TRUE(onLayerOf(g->node(), multiMask)) << g->node().path();
      EXPECT_FALSE(onLayerOf(g->node(), wallMask)) << g->node().path();
      EXPECT_LE(std::abs(g->node().position().x), 5.0f) << g->node().path();
    }
    // Gates are collected and checked before this call, because it hides them: afterwards their
    // scale is zero and their triggers are off.
    level->Initialisation();

    // Lines ascending, none empty, several on each side of the bar's start, gates hidden.
    const auto& lines = level->allLinesMultiplicator;
    ASSERT_GE(lines.size(), 2u);
    int below = 0, above = 0;
    size_t placed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        EXPECT_LT(lines[i - 1].heigh, lines[i].heigh);
      }
      EXPECT_FALSE(lines[i].multiplicators.empty()) << "line " << i;
      (lines[i].heigh < 0 ? below : above) += 1;
      for (const auto& g : lines[i].multiplicators) {
        EXPECT_EQ(g->node().localScale(), engine::Vec3(0, 0, 0));
        EXPECT_FALSE(g->colid->enabled());
        EXPECT_FLOAT_EQ(LevelManager::RoundHeight(g->node().position().y), lines[i].heigh);
      }
      placed += lines[i].multiplicators.size();
    }
    EXPECT_GE(below, 2);
    EXPECT_GE(above, 2);
    // Each gate's line has the gate's own rounded height and no two lines share one, so a gate
    // can't be spread over two lines; equal totals then mean that none was missed.
    EXPECT_EQ(placed, gates.size());  // every gate on exactly one line

    // Walls and obstacles bounce balls: tagged, on the wall layer, inside the arena.
    std::vector<engine::Collider2D*> walls;
    level->obstacleContainer->getComponentsInChildren(walls);
    ASSERT_GE(walls.size(), 5u);
    for (engine::Collider2D* w : walls) {
      EXPECT_EQ(w->node().tag(), "Wall") << w->node().path();
      EXPECT_TRUE(onLayerOf(w->node(), wallMask)) << w->node().path();
      EXPECT_FALSE(w->isTrigger());
      EXPECT_LE(std::abs(w->node().position().x), 5.5f);
      EXPECT_LE(std::abs(w->node().position().y), 10.0f);
    }
    // A wall closes each side at about 5 units from the middle.
    for (float dir : {-1.0f, 1.0f}) {
      // Cast at y = 8 with only the wall layers in the mask, so gates can't stop the ray; an
      // obstacle nearer the middle at that height would fail the check as well.
      const auto hit = rig.world.scene().system<engine::PhysicsWorld>().raycast({0, 8.0f}, {dir, 0}, 20, wallMask);
      ASSERT_TRUE(hit.has_value());
      EXPECT_NEAR(std::abs(hit->point.x), 5.0f, 0.05f);
    }
    EXPECT_EQ(level->allObstacle.size(), walls.size());
    ASSERT_TRUE(level->skin);
    EXPECT_EQ(level->skin->material().splitParameter, "Height");
    // Every layout shares the rig's scene, so this one must be gone at once: its gates and walls
    // could otherwise turn up in the next layout's line search and raycast.
    rig.world.scene().destroyImmediate(*root);
  }
}

// A level built in code: gates of `size` at the given points under its container.
struct HandLevel {
  engine::Node* root;
  Level* level;
  std::vector<Multiplicator*> gates;

  // Initialisation is left to the test, so that it can change a gate's layer or activity first.
  // The references colid and valueText are set by hand, as no level file fills them in, and gates
  // keeps the order of places, which the tests index.
  HandLevel(engine::Scene& s, std::initializer_list<std::pair<engine::Vec2, engine::Vec2>> places) {
    root = s.createNode("HandLevel");
    level = root->addComponent<Level>();
    engine::Node* container = s.createNode("Gates", root);
    level->multiplicatorContainer = container;
    level->obstacleContainer = s.createNode("Obstacles", root);
    for (auto [at, size] : places) {
      engine::Node* n = s.createNode("Gate", container);
      n->setLayer(10);
      n->setPosition({at, 0});
      auto* box = n->addComponent<engine::BoxCollider2D>();
      box->setSize(size);
      box->setTrigger(true);
      auto* gate = n->addComponent<Multiplicator>();
      gate->colid = engine::Ref<engine::Collider2D>(box);
      gate->valueText = n->addComponent<engine::TextLabel3D>();
      gates.push_back(gate);
    }
  }
};

TEST(LevelLineSearch, GatesGroupByRoundedHeightAndATallGateJoinsBothStrips) {
  support::TestWorld world;
  const engine::Vec2 slim{1.5f, 0.3f};
  // Rounding to hundredths puts 1.121 (112.1) and 1.118 (111.8) on 112, and 1.125 (112.5, a half)
  // on the even 112, so all three share 1.12. The tall gate spans 3 plus or minus 0.6, from 2.4 to
  // 3.6, and so lands on three lines: its own and those at 2.5 and 3.5.
  HandLevel hand(world.scene(), {{{-3, 1.121f}, slim},
                                 {{0, 1.118f}, slim},
                                 {{3, 1.125f}, slim},  // exactly halfway: 1.12 as well
                                 {{-2, -2.0f}, slim},
                                 {{2, 3.0f}, {1.5f, 1.2f}},  // reaches the strips at 2.5 and 3.5
                                 {{-2, 2.5f}, slim},
                                 {{-2, 3.5f}, slim}});
  hand.level->Initialisation(1u << 10);
  const auto& lines = hand.level->allLinesMultiplicator;
  std::vector<float> heights;
  for (const auto& l : lines) heights.push_back(l.heigh);
  // Compared exactly, without a tolerance, and in ascending order whatever the order of creation:
  // the gate at -2 was made fourth and comes first.
  EXPECT_EQ(heights, (std::vector<float>{-2.0f, 1.12f, 2.5f, 3.0f, 3.5f}));
  ASSERT_EQ(lines.size(), 5u);
  const auto has = [](const MultiplicatorLine& line, Multiplicator* g) {
    return std::find(line.multiplicators.begin(), line.multiplicators.end(), g) != line.multiplicators.end();
  };
  EXPECT_EQ(lines[1].multiplicators.size(), 3u);
  EXPECT_TRUE(has(lines[1], hand.gates[0]) && has(lines[1], hand.gates[1]) && has(lines[1], hand.gates[2]));
  EXPECT_TRUE(has(lines[2], hand.gates[4]) && has(lines[2], hand.gates[5]));
  EXPECT_TRUE(has(lines[3], hand.gates[4]));
  EXPECT_TRUE(has(lines[4], hand.gates[4]) && has(lines[4], hand.gates[6]));
  // All hidden with their triggers off, so the physics no longer finds them.
  for (Multiplicator* g : hand.gates) EXPECT_FALSE(g->colid->enabled());
  // The box covers x from -5 to 5 and y from 1.07 to 1.17, which would take in the three gates at
  // 1.12 if their triggers still counted.
  EXPECT_TRUE(world.scene().system<engine::PhysicsWorld>().overlapBox({0, 1.12f}, {10, 0.1f}, 0, 1u << 10).empty());
}

TEST(LevelLineSearch, InactiveGatesAndOtherLayersAreLeftOut) {
  support::TestWorld world;
  const engine::Vec2 slim{1.5f, 0.3f};
  // Gates 0 and 1 share a height, so dropping gate 1 leaves its line with one gate; gate 3 is
  // alone at 4, so without it that line isn't made at all.
  HandLevel hand(world.scene(), {{{-2, -1}, slim}, {{2, -1}, slim}, {{0, 2}, slim}, {{0, 4}, slim}});
  hand.gates[1]->node().setLayer(8);          // not on the gate layer: not found by the search
  hand.gates[3]->node().setActive(false);     // inactive: no line at its height
  hand.level->Initialisation(1u << 10);
  const auto& lines = hand.level->allLinesMultiplicator;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].multiplicators.size(), 1u);
  EXPECT_EQ(lines[0].multiplicators[0], hand.gates[0]);
  EXPECT_FLOAT_EQ(lines[1].heigh, 2.0f);
}

TEST(LevelValidation, UnplayableLayoutsAreRefusedWithTheReason) {
  arena_test::ArenaContent content(arena_test::sourceDir() + "/tests/fixtures/data");
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {{"levels/one_line.json", "needs at least two gate lines"},
                        {"levels/far_gate.json", "within 5 units of x = 0"}};
  for (const Case& c : cases) {
    try {
      // Loading alone must throw, with nothing instantiated; a load that returns reaches the
      // failure on the next line.
      content.loader->loadTemplate(c.file);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      // Only parts of the message are looked for: the file, the field and the reason have to be
      // there, whatever text joins them.
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find("Level.multiplicatorContainer"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

}  // namespace
