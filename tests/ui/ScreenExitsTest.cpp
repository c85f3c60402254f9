// Screens leave through their hide records: a leaving screen stays drawn until its exit ends,
// takes taps without acting on them, and comes back whole when opened again mid-exit.
#include <gtest/gtest.h>

#include "engine/motion/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InertUI.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "tween/MagicUIElement.h"
#include "ui/MenuManager.h"

using support::GameWorld;

namespace {
float dimAlpha(GameWorld& w) { return w.node("/Canvas/SettingMenu").getComponent<engine::Image>()->alpha(); }
}  // namespace

TEST(ScreenExits, SettingsStayUntilTheirHideEndsAndTapsOnThemDoNothing) {
  GameWorld w;
  w.world().stepSeconds(1);
  engine::Node& settings = w.node("/Canvas/SettingMenu");
  w.tapNode("/Canvas/MainMenu/SettingButton");
  w.world().stepSeconds(0.6);
  ASSERT_TRUE(settings.activeInHierarchy());
  EXPECT_NEAR(dimAlpha(w), 0.8f, 1e-3f);

  const bool haptics = w.game().hapticActived;
  w.tapNode("/Canvas/SettingMenu/Panel/CloseSetting");
  EXPECT_TRUE(w.node("/Canvas/MainMenu").activeInHierarchy());  // the main screen is back at once
  EXPECT_TRUE(settings.activeInHierarchy());                     // under the settings on their way out
  EXPECT_TRUE(w.menu().closingScreen(settings));
  EXPECT_TRUE(engine::InertUI::covers(w.node("/Canvas/SettingMenu/Panel/Haptic")));

  // A second tap on the leaving panel neither toggles anything nor starts a match behind it.
  w.world().tap(w.screenCentre("/Canvas/SettingMenu/Panel/Haptic"));
  EXPECT_EQ(w.game().hapticActived, haptics);
  EXPECT_LT(dimAlpha(w), 0.8f);
  w.world().stepSeconds(0.4);
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_FALSE(w.menu().closingScreen(settings));
  EXPECT_FALSE(w.node("/Canvas/GameMenu").activeInHierarchy());
  EXPECT_FALSE(w.game().gameOn);

  // Opened again, its controls work.
  w.tapNode("/Canvas/MainMenu/SettingButton");
  w.world().stepSeconds(0.6);
  w.tapNode("/Canvas/SettingMenu/Panel/Haptic");
  EXPECT_NE(w.game().hapticActived, haptics);
}

TEST(ScreenExits, ReopeningMidExitPlaysTheEntranceAgain) {
  GameWorld w;
  w.world().stepSeconds(1);
  engine::Node& settings = w.node("/Canvas/SettingMenu");
  engine::Node& panel = w.node("/Canvas/SettingMenu/Panel");
  w.menu().OpenSettingMenu();
  w.world().stepSeconds(0.6);
  w.menu().OpenMainMenu();
  w.world().stepSeconds(0.15);
  ASSERT_TRUE(w.menu().closingScreen(settings));
  EXPECT_LT(dimAlpha(w), 0.6f);

  w.menu().OpenSettingMenu();
  EXPECT_FALSE(w.menu().closingScreen(settings));
  EXPECT_FALSE(engine::InertUI::covers(panel));
  w.world().stepSeconds(0.6);  // longer than the hide would have lasted
  EXPECT_TRUE(settings.activeInHierarchy());
  EXPECT_NEAR(panel.localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(dimAlpha(w), 0.8f, 1e-3f);

  w.menu().OpenMainMenu();
  w.world().stepSeconds(0.5);
  EXPECT_FALSE(settings.activeSelf());
}

TEST(ScreenExits, ScreensWithoutHideRecordsGoAtOnce) {
  GameWorld w;
  w.world().stepSeconds(1);
  w.menu().OpenGameMenu();  // the main screen has no exit: a match starts on a clear arena
  EXPECT_FALSE(w.node("/Canvas/MainMenu").activeSelf());
  w.menu().OpenLoadingPopup();
  w.menu().OpenResultPopup("Rewarded video fail");
  EXPECT_FALSE(w.menu().loadingPopup->activeSelf());
}

TEST(ScreenExits, TheLoseScreenLeavesOnceForTwoTapsOnRestart) {
  GameWorld w;
  w.world().stepSeconds(1);
  w.menu().OpenLoseMenu();
  w.world().stepSeconds(1.5);
  engine::Node& lose = w.node("/Canvas/LoseMenu");
  const int interstitials = w.sdk().count("ShowInterstitial");
  w.tapNode("/Canvas/LoseMenu/RestartButton");
  w.tapNode("/Canvas/LoseMenu/RestartButton");
  EXPECT_EQ(w.sdk().count("ShowInterstitial"), interstitials + 1);
  EXPECT_TRUE(lose.activeSelf());
  EXPECT_FALSE(w.game().gameOn);  // nor did the second tap start a match from the main screen
  w.world().stepSeconds(0.5);
  EXPECT_FALSE(lose.activeSelf());
  EXPECT_TRUE(w.node("/Canvas/MainMenu").activeInHierarchy());
}

TEST(ScreenExits, AHideRecordThatLoopsForEverDoesNotKeepTheScreenUp) {
  GameWorld w;
  w.world().stepSeconds(1);
  engine::Node& settings = w.node("/Canvas/SettingMenu");
  auto* element = settings.getComponent<MagicUIElement>();
  ASSERT_GE(element->hideTweens.size(), 2u);
  element->hideTweens[1].loopNumber = -1;  // a designer's slip: the panel's shrink yoyos endlessly
  element->hideTweens[1].loopType = 1;
  w.menu().OpenSettingMenu();
  w.world().stepSeconds(0.6);
  w.menu().OpenMainMenu();
  w.world().stepSeconds(0.5);
  EXPECT_FALSE(settings.activeSelf());
  EXPECT_FALSE(w.scene().system<engine::TweenManager>().isTweening(element->tweenId(MagicUIElement::Categorie::Hide, 1)));
  w.menu().OpenSettingMenu();
  w.world().stepSeconds(0.6);
  EXPECT_NEAR(w.node("/Canvas/SettingMenu/Panel").localScale().x, 1.0f, 1e-3f) << "nothing fights the entrance";
}
