// Cohort selection at start-up: the SDK's cohort switches one feature on; the debug selector
// applies the stored cohort instead.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "support/GameWorld.h"
#include "support/Join.h"
#include "ui/MenuManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;

// Starts the game with a chosen SDK cohort or stored cohort and checks which feature flag of the
// game manager ends up on, and whether interstitial pacing is sent to the SDK. Outside debug mode
// the SDK's text decides and the stored number is ignored; in debug mode the stored number
// decides. Tapping a debug button stores its cohort and loads the scene again, so the choice takes
// effect through a new game manager.
TEST(CohortSelection, TheSdkCohortSwitchesItsFeatureAndPacing) {
  struct Case {
    const char* cohort;
    bool GameManager::*flag;
    bool pacing;
  } cases[] = {
      {"01", &GameManager::continuousShooting, true}, {"02", &GameManager::packRV, true},
      {"04", &GameManager::newLD, false},            {"05", &GameManager::RVClearer, false},
  };
  for (const Case& c : cases) {
    GameWorld w({}, [&](FakePublisherSdk& sdk) { sdk.cohort = c.cohort; });
    EXPECT_TRUE(w.game().*c.flag) << c.cohort;
    const auto pacing = w.sdk().callsNamed("SetInterstitialAdsDisplayConditions");
    // A fatal check, because the arguments of the first call are read just below and would not
    // exist if no call was made.
    ASSERT_EQ(pacing.size(), c.pacing ? 1u : 0u) << c.cohort;
    if (c.pacing) {
      EXPECT_EQ(pacing[0].args, (std::vector<std::string>{"45", "45", "3", "-1"}));
    }
  }
}

TEST(CohortSelection, AnyOtherTextOrAStoredCohortChangesNothingOutsideDebugMode) {
  // The stored cohort 1 would be a valid choice in debug mode, so all flags staying off shows that
  // it was not used.
  GameWorld w([](engine::MemoryStore& s) { s.setInt("Cohort", 1); },
              [](FakePublisherSdk& sdk) { sdk.cohort = "07"; });
  const GameManager& gm = w.game();
  EXPECT_FALSE(gm.continuousShooting || gm.packRV || gm.AdaptiveAI || gm.newLD || gm.RVClearer);
  EXPECT_EQ(w.sdk().count("GetPlayerCohort"), 5) << "asked afresh for each comparison";
  for (int i = 0; i < 6; ++i)
    EXPECT_FALSE(w.node(support::join("/Canvas/CohortButtons/Cohort", std::to_string(i))).activeSelf()) << i;
}

TEST(CohortSelection, TheDebugButtonsStoreTheirCohortAndReloadTheScene) {
  GameWorld w;
  GameManager& gm = w.game();
  gm.cohortDebug = true;
  gm.cohortID = 4;
  // The world was built with debug mode off, so the selection has to run again after the two
  // fields change.
  gm.kelpraScript->Initialisation();
  EXPECT_TRUE(gm.newLD) << "the stored cohort applies in debug mode";
  EXPECT_TRUE(w.node("/Canvas/CohortButtons/Cohort2").activeSelf());

  // The id is copied before the tap because the reload replaces this manager, and gm must not be
  // used afterwards.
  const int before = gm.instanceId();
  w.tapNode("/Canvas/CohortButtons/Cohort2");
  EXPECT_EQ(w.store().getInt("Cohort", -1), 2);
  // The scene was loaded afresh: a new game manager read the stored cohort.
  ASSERT_TRUE(GameManager::instance);
  EXPECT_NE(GameManager::instance->instanceId(), before);
  EXPECT_EQ(GameManager::instance->cohortID, 2);
  // Counting the top-level nodes shows that the reload replaced the old scene and did not add a
  // second manager beside it.
  int managers = 0;
  for (const auto& top : w.scene().root().children()) managers += top->name() == "GameManager";
  EXPECT_EQ(managers, 1);
  EXPECT_TRUE(w.game().menuScript->mainMenu->activeInHierarchy());
}

}  // namespace
