// The tuning constants' helpers, the built-in opponent names and the flag catalogue.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/FlagCatalog.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"

namespace {

// Checks the helpers of the tuning component on bare nodes in an empty scene, with no game world
// around them, then the built-in name table and the flag catalogue on their own. The fixture
// supplies one component and two players, one of them marked as the AI, because the direction
// helper picks its sign by side. Random results are checked by which values appear and how often,
// the tables by size, order and duplicates.
struct Helpers : ::testing::Test {
  // Has to stay the first member: initialisers run in declaration order, and the ones below create
  // their nodes in this scene.
  engine::Scene scene;
  PrefAndConst* pref = scene.createNode("PrefAndConst")->addComponent<PrefAndConst>();
  Player* human = scene.createNode("Player")->addComponent<Player>();
  Player* ai = scene.createNode("IA")->addComponent<Player>();
  void SetUp() override { ai->isIA = true; }
};

TEST_F(Helpers, GoOnlyForwardSendsEachSideTowardItsOpponentAndAwayFromTheAxes) {
  // In these rows y is first turned toward the opponent, then a component close to 0 moves 0.1
  // further from its axis. For the AI, y of 0.2 becomes -0.2 and then -0.3, while x of 0.3 is far
  // enough out to stay.
  struct Case {
    bool ia;
    engine::Vec3 in, out;
  } cases[] = {
      {false, {0, -1, 0}, {0.1f, 1, 0}},
      {true, {0.3f, 0.2f, 0}, {0.3f, -0.3f, 0}},
      {true, {-0.1f, 0, 0}, {-0.2f, 0.1f, 0}},  // y of 0 is not negated, then counts as positive
      {false, {0.05f, 0.5f, 7}, {0.15f, 0.5f, 7}},  // nudged once, z untouched
      {false, {-0.5f, -0.2f, 0}, {-0.5f, 0.3f, 0}},
  };
  for (const Case& c : cases) {
    const engine::Vec3 got = pref->GoOnlyForward(c.ia ? *ai : *human, c.in);
    EXPECT_NEAR(got.x, c.out.x, 1e-6f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(got.y, c.out.y, 1e-6f) << c.in.x << "," << c.in.y;
    EXPECT_EQ(got.z, c.out.z);
  }
}

TEST_F(Helpers, RandomIntExceptNeverGivesTheExceptionAndFavoursItsSuccessor) {
  // A fixed seed makes the counts below repeatable, so the tolerances can't fail by chance from
  // run to run.
  engine::Random::shared().seed(3);
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) ++seen[pref->randomIntExcept(0, 5, 2)];
  EXPECT_EQ((std::set<int>{0, 1, 3}), [&] {
    std::set<int> keys;
    for (auto& [k, n] : seen) keys.insert(k);
    return keys;
  }());
  // When the excluded 2 comes up, 3 is given in its place, so 3 collects two shares: of 20000
  // draws about 10000 are 3, and 0 and 1 get about 5000 each.
  EXPECT_NEAR(seen[3] / double(seen[0]), 2.0, 0.15);
  EXPECT_NEAR(seen[1] / double(seen[0]), 1.0, 0.1);

  std::set<int> other;
  for (int i = 0; i < 2000; ++i) other.insert(pref->randomIntExcept(0, 5, 3));
  EXPECT_EQ(other, (std::set<int>{0, 1, 2, 4}));
}

TEST(BuiltInNames, HaveTheirDesignedShape) {
  const auto& names = PrefAndConst::builtInNames();
  ASSERT_EQ(names.size(), 199u);
  std::map<std::string, int> counts;
  for (const auto& n : names) ++counts[n];
  int twice = 0;
  for (const auto& [name, n] : counts) {
    EXPECT_LE(n, 2) << name;
    twice += n == 2;
  }
  // With 199 entries and 14 names listed twice, the table holds 185 different names.
  EXPECT_EQ(twice, 14);
  int trailingSpace = 0;
  for (const auto& n : names) trailingSpace += !n.empty() && n.back() == ' ';
  EXPECT_EQ(trailingSpace, 1);
  // A run of ten handles listed twice in a row.
  bool run = false;
  // The bound of i + 20 keeps both ten-entry windows inside the table.
  for (size_t i = 0; i + 20 <= names.size() && !run; ++i)
    run = std::equal(names.begin() + i, names.begin() + i + 10, names.begin() + i + 10);
  EXPECT_TRUE(run);
  // A new component starts with the table; data replaces it.
  engine::Scene scene;
  EXPECT_EQ(scene.createNode("P")->addComponent<PrefAndConst>()->allPlayerNames, names);
}

TEST(FlagCatalog, NamesEveryFlagInAStableOrderWithMoreThan250) {
  auto flags = FlagCatalog::load();
  // Index 250 is the flag a fresh store selects, so the catalogue needs at least 251 entries.
  EXPECT_GT(flags->size(), 250);
  std::set<std::string> names;
  for (int i = 0; i < flags->size(); ++i) {
    EXPECT_FALSE(flags->name(i).empty());
    EXPECT_NE(flags->name(i).find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos)
        << "a code, not a country name: " << flags->name(i);
    names.insert(flags->name(i));
    if (i > 0) {
      // Strictly ascending order also rules out duplicate names.
      EXPECT_LT(flags->name(i - 1), flags->name(i));
    }
  }
  EXPECT_TRUE(names.count("France"));
  EXPECT_TRUE(names.count("Wales"));
  auto again = FlagCatalog::load();
  ASSERT_EQ(again->size(), flags->size());
  EXPECT_EQ(again->name(250), flags->name(250));
  const engine::Sprite flag = flags->sprite(250);
  EXPECT_EQ(flag.name, flags->name(250));
  EXPECT_EQ(flag.width, 320);
  EXPECT_EQ(flag.height, 240);
}

TEST(FlagCatalog, AMissingFolderOrNameFileIsNamed) {
  // The inner catch inspects the message and rethrows, so the outer check still sees the exception
  // and its type.
  EXPECT_THROW(
      {
        try {
          FlagCatalog::load("/nonexistent/flags");
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("/nonexistent/flags"), std::string::npos);
          throw;
        }
      },
      std::runtime_error);
  EXPECT_THROW(FlagCatalog::load(FlagCatalog::kDefaultFolder, "/nonexistent/names.json"), std::runtime_error);
}

}  // namespace
