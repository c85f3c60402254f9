// Gate assignment in the real game scene: which lines each side gets, the weighted tier bags,
// the massive multiplier, mystery gates and the comeback rule. Layouts with chosen line heights
// are made from the current level's own gates, regrouped into new lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "support/Join.h"

namespace {

using support::GameWorld;

LevelManager& levels(GameWorld& w) { return *w.game().levelManager; }
Player& human(GameWorld& w) { return *levels(w).playerScript; }
Player& ia(GameWorld& w) { return *levels(w).iaScript; }
// Read from the data on each call, so a test that resizes the tier list gets the new top: with
// three tiers it is 2.
int topTier(GameWorld& w) { return static_cast<int>(w.pref().mutiplicatorsData.size()) - 1; }

// Replaces the level's lines by lines at `heights` (ascending), `perLine` gates each, taken
// from the level's gates in turn; returns the lines' gates.
std::vector<std::vector<Multiplicator*>> layout(GameWorld& w, const std::vector<float>& heights, int perLine = 1) {
  // Only the lines are replaced. The gate nodes stay where the level put them, so after this the
  // height a test chose lives in the MultiplicatorLine alone and a gate's own y says nothing about
  // its line.
  Level& level = *levels(w).actualLevel;
  std::vector<Multiplicator*> pool;
  level.multiplicatorContainer->getComponentsInChildren(pool);
  // Every gate is hidden first, including those that end up in no line; otherwise a gate placed by
  // an earlier call would still be shown and spoil the checks on what is visible.
  for (Multiplicator* gate : pool) gate->DeactivateMultiplicator(true);
  EXPECT_GE(pool.size(), heights.size() * perLine) << "not enough gates in the level for this layout";
  std::vector<MultiplicatorLine> lines;
  std::vector<std::vector<Multiplicator*>> out;
  std::size_t next = 0;
  for (float h : heights) {
    std::vector<engine::Ref<Multiplicator>> refs;
    out.emplace_back();
    for (int i = 0; i < perLine; ++i) {
      refs.emplace_back(pool[next]);
      out.back().push_back(pool[next++]);
    }
    lines.emplace_back(std::move(refs), h);
  }
  level.allLinesMultiplicator = std::move(lines);
  return out;
}

bool shown(const Multiplicator& gate) { return gate.colid->enabled(); }

std::vector<Multiplicator*> onSide(Player& p) {
  std::vector<Multiplicator*> out;
  for (auto& gate : p.multiplicatorOnSide) out.push_back(gate.get());
  return out;
}

// The index of the line holding `gate`, or -1.
int lineOf(const std::vector<std::vector<Multiplicator*>>& lines, const Multiplicator* gate) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (std::find(lines[i].begin(), lines[i].end(), gate) != lines[i].end()) return static_cast<int>(i);
  return -1;
}

std::vector<int> linesOf(const std::vector<std::vector<Multiplicator*>>& lines, Player& p) {
  std::vector<int> out;
  for (Multiplicator* gate : onSide(p)) out.push_back(lineOf(lines, gate));
  return out;
}

TEST(GateAssignment, EachSideGetsEveryOtherLineOfItsHalfFromEitherRandomStart) {
  GameWorld w;
  std::set<std::vector<int>> humanPatterns;
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::Random::shared().seed(seed);
    const auto lines = layout(w, {-3, -2, -1, 1, 2, 3}, 2);
    levels(w).GetNewMultiplicators(human(w));
    levels(w).GetNewMultiplicators(ia(w));
    const std::vector<int> mine = linesOf(lines, human(w));
    // Lines -3 and -1, or -2 alone when the random start passes over line 0.
    ASSERT_TRUE(mine == std::vector<int>({0, 2}) || mine == std::vector<int>({1})) << testing::PrintToString(mine);
    humanPatterns.insert(mine);
    EXPECT_EQ(linesOf(lines, ia(w)), std::vector<int>({3, 5})) << "the AI's start is its first line above the bar";
    EXPECT_EQ(human(w).multiplicatorOnSide[0]->id, topTier(w)) << "two gates or one: the comeback rule";
    // Exactly the placed gates are shown.
    for (std::size_t l = 0; l < lines.size(); ++l)
      for (Multiplicator* gate : lines[l]) {
        const std::vector<Multiplicator*> a = onSide(human(w)), b = onSide(ia(w));
        // The count runs over both sides, so a gate handed to both would give 2, read as not
        // placed and fail against its enabled collider.
        const bool placed = std::count(a.begin(), a.end(), gate) + std::count(b.begin(), b.end(), gate) == 1;
        EXPECT_EQ(shown(*gate), placed) << "line " << l;
      }
  }
  EXPECT_EQ(humanPatterns.size(), 2u) << "both random starts come up";
}

TEST(GateAssignment, ALineAtTheRoundedBarHeightBelongsToNeitherSide) {
  GameWorld w;
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    engine::Random::shared().seed(seed);
    // The bar at 0.504 rounds to 0.5, the height of the middle line.
    levels(w).centralBar->node().setPosition({0, 0.504f, 0});
    const auto lines = layout(w, {-2, -1, 0.5f, 1, 2});
    Multiplicator& middle = *lines[2][0];
    middle.SetValue(0);
    // The middle gate has to be switched on by hand, after layout hid it: only a gate that is
    // showing can prove that neither side's clearing reached it.
    middle.ActivateMultiplicator();
    levels(w).GetNewMultiplicators(human(w));
    levels(w).GetNewMultiplicators(ia(w));
    EXPECT_TRUE(shown(middle)) << "neither side's clearing hides it";
    for (Player* p : {&human(w), &ia(w)})
      for (Multiplicator* gate : onSide(*p)) EXPECT_NE(gate, &middle);
    EXPECT_EQ(linesOf(lines, ia(w)), std::vector<int>({3})) << "the AI's lines start above the bar: 1 (placed), 2";
  }
}

TEST(GateAssignment, ASideWithoutLinesKeepsItsGatesAndTouchesNothing) {
  GameWorld w;
  const auto lines = layout(w, {-3, -2, -1, 1, 2, 3});
  levels(w).GetNewMultiplicators(ia(w));
  const std::vector<Multiplicator*> before = onSide(ia(w));
  ASSERT_FALSE(before.empty());
  const std::vector<int> bag = ia(w).multiplicatorAvaible;
  // The bar beyond every line: the AI's half has none.
  levels(w).centralBar->node().setPosition({0, 3.5f, 0});
  // 3.5 is above the highest line at 3, so no line is left above the bar, and the call has to end
  // without clearing the old gates or drawing from the bag.
  levels(w).GetNewMultiplicators(ia(w));
  EXPECT_EQ(onSide(ia(w)), before);
  EXPECT_EQ(ia(w).multiplicatorAvaible, bag) << "nothing drawn";
  for (Multiplicator* gate : before) EXPECT_TRUE(shown(*gate)) << "nothing hidden";
}

TEST(GateAssignment, BagsDrawEachTierExactlyAsOftenAsItsWeightAndCarryOver) {
  GameWorld w;
  std::vector<MultiplicatorPalier>& tiers = w.pref().mutiplicatorsData;
  // With three tiers the human's bag holds 3 + 2 + 1 = 6 entries and the AI's 1 + 0 + 2 = 3, so
  // the number of gates per call can be set against a full bag. The AI's zero weight for tier 1
  // checks that such a tier is not put in.
  tiers.resize(3);
  const int weightPlayer[] = {3, 2, 1};
  const int weightIA[] = {1, 0, 2};
  for (int i = 0; i < 3; ++i) {
    tiers[i].weightPlayer = weightPlayer[i];
    tiers[i].weightIA = weightIA[i];
  }
  // Twelve lines below the bar: six human gates, too many for the comeback rule to change one.
  std::vector<float> below;
  for (int i = 12; i >= 1; --i) below.push_back(-0.5f * static_cast<float>(i));
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::Random::shared().seed(seed);
    human(w).multiplicatorAvaible.clear();
    layout(w, below);
    levels(w).GetNewMultiplicators(human(w));
    std::map<int, int> drawn;
    for (Multiplicator* gate : onSide(human(w))) drawn[gate->id] += 1;
    EXPECT_EQ(drawn, (std::map<int, int>{{0, 3}, {1, 2}, {2, 1}}));
    EXPECT_TRUE(human(w).multiplicatorAvaible.empty());

    // The AI's bag by its own weights, kept from one call to the next: two gates per call.
    ia(w).multiplicatorAvaible.clear();
    layout(w, {1, 2, 3, 4});
    levels(w).GetNewMultiplicators(ia(w));
    std::map<int, int> aiDrawn;
    for (Multiplicator* gate : onSide(ia(w))) aiDrawn[gate->id] += 1;
    ASSERT_EQ(ia(w).multiplicatorAvaible.size(), 1u) << "three in the bag, two drawn";
    // This entry is what links the two calls: the second call's first gate must use it up before
    // the bag is filled again, and the second gate then takes one of the three new entries.
    const int left = ia(w).multiplicatorAvaible[0];
    levels(w).GetNewMultiplicators(ia(w));
    EXPECT_EQ(onSide(ia(w))[0]->id, left) << "the entry left in the bag is drawn first";
    aiDrawn[left] += 1;
    EXPECT_EQ(aiDrawn, (std::map<int, int>{{0, 1}, {2, 2}})) << "the first bag, drawn out exactly";
    EXPECT_EQ(ia(w).multiplicatorAvaible.size(), 2u) << "refilled with three, one drawn";
  }
}

TEST(GateAssignment, ComebackRuleTopsTheFirstHumanGateUpToThreeGatesOnly) {
  GameWorld w;
  // No top tier from the bags, so only the rules can put one on a gate.
  for (MultiplicatorPalier& tier : w.pref().mutiplicatorsData) tier.weightIA = tier.weightPlayer = 1;
  w.pref().mutiplicatorsData.back().weightPlayer = 0;
  w.pref().mutiplicatorsData.back().weightIA = 0;
  const int top = topTier(w);
  // One to five gates covers both sides of the limit of three, with 2 * gates lines below the bar
  // so that either random start yields the same number: three gates come from six lines at -3 to
  // -0.5.
  for (int gates = 1; gates <= 5; ++gates) {
    SCOPED_TRACE(testing::Message() << gates << " gates");
    std::vector<float> heights;
    for (int i = 2 * gates; i >= 1; --i) heights.push_back(-0.5f * static_cast<float>(i));
    // Four lines above the bar give the AI two gates, a number at which the human would get the
    // top tier, so the check on the AI's gates shows the rule is the human's alone.
    heights.insert(heights.end(), {1, 2, 3, 4});
    layout(w, heights);
    levels(w).GetNewMultiplicators(human(w));
    levels(w).GetNewMultiplicators(ia(w));
    const std::vector<Multiplicator*> mine = onSide(human(w));
    ASSERT_EQ(static_cast<int>(mine.size()), gates);
    for (std::size_t i = 0; i < mine.size(); ++i)
      EXPECT_EQ(mine[i]->id == top, i == 0 && gates <= 3) << "gate " << i;
    for (Multiplicator* gate : onSide(ia(w))) EXPECT_NE(gate->id, top) << "never for the AI";
  }
}

TEST(GateAssignment, MassiveMultiplierTopsEveryHumanGateAndStillDrainsTheBag) {
  GameWorld w;
  w.game().massivMultiplier = true;
  std::vector<float> heights;
  // Eight lines on each half give four gates per side. Four is past the comeback limit of three,
  // so that rule plays no part in the human's result.
  for (int i = 8; i >= 1; --i) heights.push_back(-0.5f * static_cast<float>(i));
  for (int i = 1; i <= 8; ++i) heights.push_back(0.5f * static_cast<float>(i));
  layout(w, heights);
  int weights = 0;
  for (const MultiplicatorPalier& tier : w.pref().mutiplicatorsData) weights += tier.weightPlayer;
  levels(w).GetNewMultiplicators(human(w));
  ASSERT_EQ(onSide(human(w)).size(), 4u);
  for (Multiplicator* gate : onSide(human(w))) EXPECT_EQ(gate->id, topTier(w));
  // The value drawn is overridden, not skipped: one filling of the bag holds as many entries as
  // the weights add up to, and the four gates still take four of them.
  EXPECT_EQ(static_cast<int>(human(w).multiplicatorAvaible.size()), weights - 4);
  // The AI draws from its own bag as usual.
  w.pref().mutiplicatorsData.back().weightIA = 0;
  levels(w).GetNewMultiplicators(ia(w));
  for (Multiplicator* gate : onSide(ia(w))) EXPECT_NE(gate->id, topTier(w));
}

TEST(GateAssignment, NewLDMakesAtMostOneHumanMysteryGatePerCall) {
  GameWorld w;
  w.game().newLD = true;
  std::vector<float> heights;
  for (int i = 8; i >= 1; --i) heights.push_back(-0.5f * static_cast<float>(i));
  for (int i = 1; i <= 8; ++i) heights.push_back(0.5f * static_cast<float>(i));
  int calls = 0, withMystery = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    engine::Random::shared().seed(seed);
    layout(w, heights);
    levels(w).GetNewMultiplicators(human(w));
    levels(w).GetNewMultiplicators(ia(w));
    int covered = 0;
    for (Multiplicator* gate : onSide(human(w))) covered += gate->mystery->activeSelf();
    for (Multiplicator* gate : onSide(ia(w))) EXPECT_FALSE(gate->mystery->activeSelf()) << "never for the AI";
    EXPECT_LE(covered, 1);
    calls += 1;
    withMystery += covered;
  }
  // With four tries at 1/2, nearly every call makes one.
  EXPECT_GT(withMystery, calls / 2);
}

// The match start in the shipped scene: both sides get their gates, on their own halves.
TEST(GateAssignment, MatchStartShowsGatesOnBothHalvesAndKeyMTopsTheHumansWithTheirGlow) {
  const support::DebugKeysOn maxKey;
  GameWorld w;
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  const float bar = levels(w).centralBar->node().position().y;
  ASSERT_FALSE(human(w).multiplicatorOnSide.empty());
  ASSERT_FALSE(ia(w).multiplicatorOnSide.empty());
  for (Multiplicator* gate : onSide(human(w))) {
    // Here the shipped lines are in place, so a gate's own height can be compared with the bar,
    // unlike after layout.
    EXPECT_LT(gate->node().position().y, bar);
    EXPECT_TRUE(shown(*gate));
    EXPECT_FALSE(gate->multiX10Fx->activeSelf());
  }
  for (Multiplicator* gate : onSide(ia(w))) {
    EXPECT_GT(gate->node().position().y, bar);
    EXPECT_TRUE(shown(*gate));
  }
  w.world().pressKey("m");
  EXPECT_TRUE(w.game().massivMultiplier);
  for (Multiplicator* gate : onSide(human(w))) {
    EXPECT_EQ(gate->id, topTier(w));
    // The label counts one more than the tier adds: a ballAdded of 9 would read x10.
    EXPECT_EQ(gate->valueText->text(), support::join("x", std::to_string(w.pref().mutiplicatorsData.back().ballAdded + 1)));
    EXPECT_TRUE(gate->multiX10Fx->activeInHierarchy());
  }
  for (Multiplicator* gate : onSide(ia(w))) EXPECT_FALSE(gate->multiX10Fx->activeSelf());
}

}  // namespace
