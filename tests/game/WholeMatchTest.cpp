// Whole matches in the shipped scene, played through the pointer: a scripted player who keeps
// firing up the middle against a frozen opponent wins; a player who never fires loses to the AI.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

// Runs until the SDK hears the match end, at most `seconds`; `eachSecond` runs once a second.
bool playUntilFinished(GameWorld& w, double seconds, const std::function<void()>& eachSecond) {
  for (int s = 0; s < seconds; ++s) {
    if (eachSecond) eachSecond();
    w.world().stepSeconds(1.0);
    if (w.sdk().count("OnGameFinished") > 0) return true;
  }
  return false;
}

TEST(WholeMatch, AScriptedPlayerFiringUpTheMiddleBeatsAFrozenOpponent) {
  const support::DebugKeysOn freezeKey;
  GameWorld w;
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  w.world().pressKey("f");
  w.world().stepSeconds(0.6);
  const bool finished = playUntilFinished(w, 240, [&] {
    w.world().press({540, 700});
    w.world().drag({545, 700}, 2);
    w.world().release();
  });
  ASSERT_TRUE(finished) << "no outcome within the time";
  const auto end = w.sdk().callsNamed("OnGameFinished");
  EXPECT_EQ(end[0].args[0], "true");
  EXPECT_EQ(w.store().getInt("Level", 0), 2);
  w.world().stepSeconds(15);
  EXPECT_TRUE(w.menu().winMenu->activeInHierarchy());
}

TEST(WholeMatch, APlayerWhoNeverFiresLosesToTheAI) {
  GameWorld w;
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  ASSERT_TRUE(playUntilFinished(w, 300, nullptr)) << "the AI did not win within the time";
  EXPECT_EQ(w.sdk().callsNamed("OnGameFinished")[0].args[0], "false");
  EXPECT_TRUE(w.menu().loseMenu->activeInHierarchy());
  EXPECT_EQ(w.store().getInt("Level", 1), 1);
}

}  // namespace
