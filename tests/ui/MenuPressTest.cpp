// Presses that belong to the menus in the shipped game scene: a press that closes the message
// popup, or that began on a control which switched the screen within the same frame, starts no
// match; and the settings screen's privacy button follows the publisher's fresh answer, the panel
// closing up around it when it is hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "arena/LevelManager.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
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

// The settings panel's rows, top to bottom, in canvas units: each row's top and bottom edge (the
// icon buttons side by side make one row).
struct Span {
  float top, bottom;
};

std::vector<Span> settingRows(GameWorld& w, Span& panel) {
  engine::Node& node = w.node("/Canvas/SettingMenu/Panel");
  const auto spanOf = [](engine::Node& n) {
    const auto corners = n.getComponent<engine::RectTransform>()->canvasCorners();
    Span s{-1e9f, 1e9f};
    for (engine::Vec2 c : corners) s = {std::max(s.top, c.y), std::min(s.bottom, c.y)};
    return s;
  };
  panel = spanOf(node);
  std::vector<Span> rows;
  for (int i = 0; i < node.childCount(); ++i) {
    engine::Node& child = *node.child(i);
    if (!child.activeSelf()) continue;
    const Span s = spanOf(child);
    if (!rows.empty() && rows.back().top == s.top) continue;  // another button of the same row
    rows.push_back(s);
  }
  std::ranges::sort(rows, std::ranges::greater{}, &Span::top);
  return rows;
}

TEST(MenuPress, TheSettingsPanelClosesUpAroundThePrivacyButtonEitherWay) {
  GameWorld w;
  float height[2] = {};
  for (const bool applicable : {false, true, false}) {
    SCOPED_TRACE(applicable ? "privacy settings apply" : "privacy settings do not apply");
    w.sdk().gdprApplicable = applicable;
    w.menu().OpenSettingMenu();
    w.world().stepSeconds(0.8);  // the panel has popped to its size
    Span panel{};
    const std::vector<Span> rows = settingRows(w, panel);
    ASSERT_EQ(rows.size(), applicable ? 5u : 4u);  // title, icons, language, [privacy,] back
    EXPECT_LE(panel.top - rows.front().top, 100) << "the title sits at the panel's top";
    for (size_t i = 1; i < rows.size(); ++i) {
      const float gap = rows[i - 1].bottom - rows[i].top;
      EXPECT_GE(gap, 20) << "row " << i << " touches the one above";
      EXPECT_LE(gap, 80) << "an empty stretch above row " << i;
    }
    const float foot = rows.back().bottom - panel.bottom;
    EXPECT_GE(foot, 20) << "the back button leaves the panel";
    EXPECT_LE(foot, 80) << "an empty stretch under the back button";
    if (height[applicable] == 0) height[applicable] = panel.top - panel.bottom;
    EXPECT_FLOAT_EQ(panel.top - panel.bottom, height[applicable]) << "the same answer, the same panel";
    w.menu().OpenMainMenu();
    w.world().stepSeconds(0.5);
  }
  EXPECT_GT(height[true], height[false]);
}

}  // namespace
