// Presses that belong to the menus in the shipped game scene: a press that closes the message
// popup, or that began on a control which switched the screen within the same frame, starts no
// match; and the settings screen's privacy button follows the publisher's fresh answer.
#include <gtest/gtest.h>

#include "arena/LevelManager.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;

constexpr const char* kCloseSetting = "/Canvas/SettingMenu/Panel/CloseSetting";
constexpr const char* kLoseRestart = "/Canvas/LoseMenu/RestartButton";
constexpr const char* kPrivacy = "/Canvas/SettingMenu/Panel/PrivacyPolicy";

// A press and its release inside one frame, as a quick tap on a slow frame.
void quickTap(GameWorld& w, const char* path) {
  const engine::Vec2 at = w.screenCentre(path);
  w.scene().input().pointerDown(at);
  w.scene().input().pointerUp(at);
  w.world().stepFrames(1);
  w.world().stepFrames(1);
}

TEST(MenuPress, ThePressThatClosesTheMessagePopupStartsNothing) {
  GameWorld w;
  w.menu().OpenResultPopup("Rewarded video fail");
  w.tapEmpty();
  EXPECT_FALSE(w.menu().resultPopup->activeSelf());
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_FALSE(w.game().gameOn);
  w.tapEmpty();
  EXPECT_TRUE(w.game().gameOn) << "the next press starts the match";
}

TEST(MenuPress, AQuickTapOnAControlThatLeadsToTheMainScreenStartsNothing) {
  GameWorld w;
  w.menu().OpenSettingMenu();
  quickTap(w, kCloseSetting);
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_FALSE(w.game().gameOn) << "返回 only goes back";
  w.world().stepSeconds(0.5);  // the settings leave

  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  w.game().levelManager->MoveCentralBar(-100);
  ASSERT_TRUE(w.menu().loseMenu->activeSelf());
  quickTap(w, kLoseRestart);
  EXPECT_TRUE(w.menu().mainMenu->activeSelf());
  EXPECT_FALSE(w.game().gameOn) << "the restart button only restarts";
  EXPECT_EQ(w.sdk().count("OnGameStarted"), 1);
}

TEST(MenuPress, ThePrivacyButtonShowsExactlyWhenConsentRulesApplyAskedAtEveryOpening) {
  GameWorld w;
  w.menu().OpenSettingMenu();
  EXPECT_FALSE(w.node(kPrivacy).activeSelf());
  EXPECT_EQ(w.sdk().count("RequestGdprApplicability"), 1);
  w.menu().OpenMainMenu();
  w.sdk().gdprApplicable = true;
  w.menu().OpenSettingMenu();
  EXPECT_EQ(w.sdk().count("RequestGdprApplicability"), 2);
  ASSERT_TRUE(w.node(kPrivacy).activeInHierarchy());
  w.tapNode(kPrivacy);
  EXPECT_EQ(w.sdk().count("ShowGDPRSettings"), 1);
  w.menu().OpenMainMenu();
  w.sdk().gdprApplicable = false;
  w.menu().OpenSettingMenu();
  EXPECT_FALSE(w.node(kPrivacy).activeSelf());
}

}  // namespace
