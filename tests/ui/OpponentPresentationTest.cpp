// The adaptive opponent's presentation in the shipped game scene: the name and flag picker on
// the main screen, the matchmaking that flicks through identities before the match, and the
// lose screen naming both players.
#include <gtest/gtest.h>

#include <string>

#include "arena/LevelManager.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/FlagCatalog.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "tween/MagicUIElement.h"
#include "ui/MenuManager.h"

namespace {

using support::FakePublisherSdk;
using support::GameWorld;

constexpr const char* kFlagButton = "/Canvas/MainMenu/NamePicker/FlagButton";
constexpr const char* kSettingButton = "/Canvas/MainMenu/SettingButton";

// Cohort "03" switches the adaptive opponent on: with it the name picker and the flag rows exist,
// and a plain GameWorld has neither.
void adaptiveCohort(FakePublisherSdk& sdk) { sdk.cohort = "03"; }
// Lets the main screen's entrance end, so its controls are where a player would tap them.
void settle(GameWorld& w) { w.world().stepSeconds(1); }

// Child i of this node is the row of flag i, which is how the tests below index it.
engine::Node& content(GameWorld& w) { return w.menu().flagScroll->content()->node(); }
std::string spriteName(const engine::Image& image) { return image.sprite() ? image.sprite()->name : "(none)"; }
// Open for the player: shown and not on its way out.
bool flagListOpen(GameWorld& w) {
  // The list's node stays active while its hide animation plays, so being active does not yet mean
  // open; closingScreen tells the two apart.
  const engine::Node& list = w.menu().flagScroll->node();
  return list.activeInHierarchy() && !w.menu().closingScreen(list);
}

// The condition is tested before each frame and once more at the end, so one met on the very last
// step still counts. The default limit of 600 frames is 10 s at 60 frames a second, which keeps a
// condition that never comes true from hanging the test.
template <class Pred>
bool runUntil(GameWorld& w, Pred done, int limit = 600) {
  for (int i = 0; i < limit && !done(); ++i) w.world().stepFrames(1);
  return done();
}

TEST(OpponentPresentation, TheStoredNameAndFlagShowAtStartAndEveryFlagHasItsRow) {
  // The store is filled before the game reads it, so the checks below need no frame stepped first.
  GameWorld w([](engine::MemoryStore& s) {
    s.setString("PlayerName", "小明");
    s.setInt("FlagNumber", 7);
  }, adaptiveCohort);
  MenuManager& m = w.menu();
  FlagCatalog& flags = *w.pref().flags;
  EXPECT_EQ(m.playerNameInputField->text(), "小明");
  EXPECT_EQ(m.playerName->text(), "小明");
  EXPECT_EQ(m.playerNameLoseMenu->text(), "小明");
  for (const engine::Image* image : {m.playerFlag.get(), m.flagButton->node().getComponent<engine::Image>(), m.playerFlagLoseMenu.get()})
    EXPECT_EQ(spriteName(*image), flags.name(7));

  ASSERT_EQ(content(w).childCount(), flags.size());
  // A row is 113 units high, so the content's height must grow with the catalogue for the last
  // flag to be within reach of scrolling.
  EXPECT_FLOAT_EQ(content(w).getComponent<engine::RectTransform>()->sizeDelta().y, flags.size() * 113.0f);
  engine::Node& row = *content(w).child(3);
  EXPECT_EQ(row.child(1)->getComponent<engine::Text>()->text(), flags.name(3));
  // The sprite sits two levels down in the row's first child, while the row's second child holds
  // the flag's name.
  const auto picture = [&](int i) { return spriteName(*content(w).child(i)->child(0)->child(0)->getComponent<engine::Image>()); };
  EXPECT_EQ(picture(3), "(none)") << "pictures wait until their row is in view";
  w.world().stepSeconds(1);
  w.tapNode(kFlagButton);
  EXPECT_EQ(picture(3), flags.name(3));
  EXPECT_EQ(picture(200), "(none)");
  // Scrolling by 200 * 113 = 22600 units brings row 200 into view. The frame stepped after it
  // gives the list the chance to fill in the rows now showing.
  w.menu().flagScroll->scrollBy({0, 200 * 113.0f});
  w.world().stepFrames(1);
  EXPECT_EQ(picture(200), flags.name(200));
  EXPECT_TRUE(w.node("/Canvas/MainMenu/NamePicker").activeInHierarchy());
  EXPECT_FALSE(w.node("/Canvas/MainMenu/LevelBadge").activeInHierarchy());
}

TEST(OpponentPresentation, WithoutTheAdaptiveOpponentThereIsNoPickerAndNoFlagList) {
  GameWorld w;
  EXPECT_FALSE(w.node("/Canvas/MainMenu/NamePicker").activeInHierarchy());
  EXPECT_EQ(content(w).childCount(), 0);
  EXPECT_TRUE(w.node("/Canvas/MainMenu/LevelBadge").activeInHierarchy());
  w.menu().OpenLoseMenu();
  EXPECT_FALSE(w.node("/Canvas/LoseMenu/NamesPanel").activeInHierarchy());
}

TEST(OpponentPresentation, EveryKeystrokeStoresTheNameAndClearingItStoresTheEmptyName) {
  GameWorld w({}, adaptiveCohort);
  engine::InputField& field = *w.menu().playerNameInputField;
  // Clearing first makes the typed letters below the whole name. The fallback "?" tells a stored
  // empty name from a key that was never written.
  field.setText("");
  EXPECT_EQ(w.store().getString("PlayerName", "?"), "");
  EXPECT_EQ(w.menu().playerName->text(), "");
  EXPECT_EQ(w.menu().playerNameLoseMenu->text(), "");
  for (const char* typed : {"A", "n", "a"}) field.insertText(typed);
  EXPECT_EQ(w.store().getString("PlayerName", "?"), "Ana") << "stored after each keystroke, not at the end";
  field.backspace();
  EXPECT_EQ(w.store().getString("PlayerName", "?"), "An");
  // These characters take three or four bytes each in UTF-8, so the name must pass through the
  // field, the game and the label without being cut inside one.
  field.insertText("李华🚀");
  EXPECT_EQ(w.game().playerName, "An李华🚀");
  EXPECT_EQ(w.menu().playerName->text(), "An李华🚀");
}

TEST(OpponentPresentation, ChoosingAFlagStoresItUpdatesEveryPictureAndClosesTheList) {
  GameWorld w({}, adaptiveCohort);
  settle(w);
  w.tapNode(kFlagButton);
  ASSERT_TRUE(flagListOpen(w));
  EXPECT_FALSE(w.game().gameOn) << "opening the list starts nothing";
  // With nothing stored the flag is 250, so ending at 0 after the tap proves that the choice
  // changed it.
  ASSERT_EQ(w.game().flagNumber, 250);
  w.tapNode("/Canvas/MainMenu/NamePicker/FlagScroll/Viewport/Content/FlagRow");  // the first row
  EXPECT_FALSE(flagListOpen(w));
  EXPECT_FALSE(w.game().gameOn) << "the choice starts nothing";
  const int chosen = w.game().flagNumber;
  EXPECT_EQ(chosen, 0);
  // Flag 0 is a valid choice, hence the fallback of -1: a missing key could not pass for it.
  EXPECT_EQ(w.store().getInt("FlagNumber", -1), chosen);
  EXPECT_EQ(spriteName(*w.menu().playerFlag), w.pref().flags->name(chosen));
  EXPECT_EQ(spriteName(*w.menu().playerFlagLoseMenu), w.pref().flags->name(chosen));
}

TEST(OpponentPresentation, ATapOutsideTheOpenListClosesItAndStartsNothing) {
  GameWorld w({}, adaptiveCohort);
  settle(w);
  w.tapNode(kFlagButton);
  ASSERT_TRUE(flagListOpen(w));
  w.world().tap({540, 120});  // below the list, on no control
  EXPECT_FALSE(flagListOpen(w));
  EXPECT_TRUE(w.menu().mainMenu->activeSelf()) << "the tap that closes the list is the list's";
  // The list counts as closed from the tap on, but its node goes inactive only when the hide
  // animation has ended, which 0.3 s covers.
  w.world().stepSeconds(0.3);
  EXPECT_FALSE(w.menu().flagScroll->node().activeSelf());
  w.tapEmpty();
  EXPECT_FALSE(w.menu().mainMenu->activeSelf()) << "the next tap starts the match";
}

TEST(OpponentPresentation, TheOpenListLeavesTheControlsItDoesNotCoverWorking) {
  GameWorld w({}, adaptiveCohort);
  settle(w);
  w.tapNode(kFlagButton);
  // One tap does two things here: it closes the list and still reaches the button under it, unlike
  // a tap on empty space, which the list keeps for itself.
  w.tapNode(kSettingButton);
  EXPECT_FALSE(flagListOpen(w));
  EXPECT_TRUE(w.menu().settingMenu->activeSelf());
}

TEST(OpponentPresentation, MatchmakingFlicksIdentitiesThenPlaysTheCardsAndStartsTheMatchWithTheCannonReady) {
  GameWorld w({}, adaptiveCohort, 5);
  GameManager& gm = w.game();
  MenuManager& m = w.menu();
  Player& human = *gm.levelManager->playerScript;
  Player& ai = *gm.levelManager->iaScript;
  w.tapEmpty();
  ASSERT_FALSE(gm.gameOn) << "the presentation comes first";
  EXPECT_TRUE(m.loadingMatchmaking->node().activeInHierarchy());
  EXPECT_TRUE(m.enemyMagicUi->node().activeInHierarchy());
  EXPECT_TRUE(m.playerMagicUi->node().activeInHierarchy());

  int changes = 0, frames = 0;
  // The identity already showing is the starting point, so the count covers changes made during
  // the loop and not the first name.
  std::string last = m.enemyName->text();
  EXPECT_EQ(m.enemyNameLoseMenu->text(), last);
  // The cap of 400 frames, about 6.7 s, ends the loop if the match never starts, and the assertion
  // after it then fails.
  while (!gm.gameOn && frames < 400) {
    w.world().stepFrames(1);
    ++frames;
    if (m.enemyName->text() != last || spriteName(*m.enemyFlag) != spriteName(*m.enemyFlagLoseMenu)) ++changes, last = m.enemyName->text();
    EXPECT_EQ(m.enemyName->text(), m.enemyNameLoseMenu->text());
    EXPECT_EQ(spriteName(*m.enemyFlag), spriteName(*m.enemyFlagLoseMenu));
    // The frame just stepped may have started the match, so gameOn is read again before asking for
    // silent cannons.
    if (!gm.gameOn) {
      EXPECT_EQ(human.activeBalls, 0) << "nobody fires during the presentation";
      EXPECT_EQ(ai.activeBalls, 0);
    }
  }
  ASSERT_TRUE(gm.gameOn);
  // Frames become seconds at 60 a second: the bounds below allow 60 to 204 frames of presentation.
  const float seconds = frames / 60.0f;
  EXPECT_GE(seconds, 1.0f);
  EXPECT_LE(seconds, 3.4f);
  EXPECT_GE(changes, 1) << "identities flick by";
  EXPECT_EQ(w.sdk().count("OnGameStarted"), 1);
  EXPECT_FLOAT_EQ(human.pointerContainer->localScale().x, 1.0f) << "the human's cannon is up when play begins";
  EXPECT_LE(gm.firstClickTimer, 0.0f);
}

TEST(OpponentPresentation, AfterALossTheLoseScreenNamesBothPlayersWithTheirFlags) {
  GameWorld w([](engine::MemoryStore& s) {
    s.setString("PlayerName", "Zoë");
    s.setInt("FlagNumber", 12);
  }, adaptiveCohort);
  w.tapEmpty();
  ASSERT_TRUE(runUntil(w, [&] { return w.game().gameOn; }));
  // The opponent's identity is read once play has begun, when the flicking is over, so the lose
  // screen can be held to the same name and flag.
  const std::string opponent = w.menu().enemyName->text();
  const std::string opponentFlag = spriteName(*w.menu().enemyFlag);
  // A negative move drives the bar towards the human's side, and 100 is far enough to lose at
  // once: the lose screen must be up without a frame stepped.
  w.game().levelManager->MoveCentralBar(-100);
  ASSERT_TRUE(w.menu().loseMenu->activeSelf());
  EXPECT_TRUE(w.node("/Canvas/LoseMenu/NamesPanel").activeInHierarchy());
  EXPECT_EQ(w.menu().playerNameLoseMenu->text(), "Zoë");
  EXPECT_EQ(spriteName(*w.menu().playerFlagLoseMenu), w.pref().flags->name(12));
  EXPECT_EQ(w.menu().enemyNameLoseMenu->text(), opponent);
  EXPECT_EQ(spriteName(*w.menu().enemyFlagLoseMenu), opponentFlag);
  EXPECT_FALSE(opponent.empty());
}

}  // namespace
