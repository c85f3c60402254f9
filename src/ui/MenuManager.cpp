#include "ui/MenuManager.h"

#include <cstdio>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "tween/MagicUIElement.h"

namespace {
GameManager& game() { return *GameManager::instance; }
void show(const engine::Ref<engine::Node>& node, bool on) { node->setActive(on); }
engine::Node* parentOf(engine::Component& c) { return c.node().parent(); }
}  // namespace

void MenuManager::describe(engine::Fields& f) {
  f.ref("mainMenu", mainMenu);
  f.ref("settingButton", settingButton);
  f.ref("upgradeBallMoneyButton", upgradeBallMoneyButton);
  f.ref("upgradeBallAdButton", upgradeBallAdButton);
  f.ref("continuousFire", continuousFire);
  f.ref("ballNumberText", ballNumberText);
  f.ref("priceText", priceText);
  f.ref("avaibleBallNumber", avaibleBallNumber);
  f.ref("unavaibleBallNumber", unavaibleBallNumber);
  f.ref("getMoreBallTexts", getMoreBallTexts);
  f.ref("levelText", levelText);
  f.ref("playerNameInputField", playerNameInputField);
  f.ref("flagButton", flagButton);
  f.ref("flagScroll", flagScroll);
  f.ref("settingMenu", settingMenu);
  f.ref("closeSetting", closeSetting);
  f.ref("haptic", haptic);
  f.ref("hapticIcon", hapticIcon);
  f.ref("sound", sound);
  f.ref("soundIcon", soundIcon);
  f.ref("privacyPolicyButton", privacyPolicyButton);
  f.ref("bankMenu", bankMenu);
  f.ref("monayText", monayText);
  f.ref("gameMenu", gameMenu);
  f.ref("tuto", tuto);
  f.ref("tutoAlternativ", tutoAlternativ);
  f.ref("freezeRVButton", freezeRVButton);
  f.ref("leaderboardMenu", leaderboardMenu);
  f.ref("winMenu", winMenu);
  f.ref("coinFx", coinFx);
  f.ref("loseMenu", loseMenu);
  f.ref("restartButton", restartButton);
  f.ref("loadingPopup", loadingPopup);
  f.ref("resultPopup", resultPopup);
  f.ref("resultTextPopup", resultTextPopup);
  f.ref("magicUiNewBall", magicUiNewBall);
  f.ref("ballTextPopup", ballTextPopup);
  // Every screen, label and button here is used without a test for absence.
  for (const auto& [name, present] : {
       std::pair{"mainMenu", static_cast<bool>(mainMenu)},
       {"settingButton", static_cast<bool>(settingButton)},
       {"upgradeBallMoneyButton", static_cast<bool>(upgradeBallMoneyButton)},
       {"upgradeBallAdButton", static_cast<bool>(upgradeBallAdButton)},
       {"continuousFire", static_cast<bool>(continuousFire)},
       {"ballNumberText", static_cast<bool>(ballNumberText)},
       {"priceText", static_cast<bool>(priceText)},
       {"avaibleBallNumber", static_cast<bool>(avaibleBallNumber)},
       {"unavaibleBallNumber", static_cast<bool>(unavaibleBallNumber)},
       {"levelText", static_cast<bool>(levelText)},
       {"playerNameInputField", static_cast<bool>(playerNameInputField)},
       {"flagButton", static_cast<bool>(flagButton)},
       {"flagScroll", static_cast<bool>(flagScroll)},
       {"settingMenu", static_cast<bool>(settingMenu)},
       {"closeSetting", static_cast<bool>(closeSetting)},
       {"haptic", static_cast<bool>(haptic)},
       {"hapticIcon", static_cast<bool>(hapticIcon)},
       {"sound", static_cast<bool>(sound)},
       {"soundIcon", static_cast<bool>(soundIcon)},
       {"privacyPolicyButton", static_cast<bool>(privacyPolicyButton)},
       {"bankMenu", static_cast<bool>(bankMenu)},
       {"monayText", static_cast<bool>(monayText)},
       {"gameMenu", static_cast<bool>(gameMenu)},
       {"tuto", static_cast<bool>(tuto)},
       {"tutoAlternativ", static_cast<bool>(tutoAlternativ)},
       {"freezeRVButton", static_cast<bool>(freezeRVButton)},
       {"leaderboardMenu", static_cast<bool>(leaderboardMenu)},
       {"winMenu", static_cast<bool>(winMenu)},
       {"coinFx", static_cast<bool>(coinFx)},
       {"loseMenu", static_cast<bool>(loseMenu)},
       {"restartButton", static_cast<bool>(restartButton)},
       {"loadingPopup", static_cast<bool>(loadingPopup)},
       {"resultPopup", static_cast<bool>(resultPopup)},
       {"resultTextPopup", static_cast<bool>(resultTextPopup)},
       {"ballTextPopup", static_cast<bool>(ballTextPopup)}})
    f.check(name, present, "needs its screen element");
}

void MenuManager::Initialisation() {
  show(bankMenu, true);
  show(leaderboardMenu, false);
  SetListener();
  SetHaptic();
  SetSound();
  magicUiNewBall->node().setActive(false);
  // The name and flag picker belongs to the adaptive opponent's presentation; without it the
  // main screen has none.
  if (!game().AdaptiveAI) parentOf(*playerNameInputField)->setActive(false);
}

void MenuManager::SetListener() {
  GameManager* gm = &game();
  haptic->addListener([this] { Haptic(); });
  sound->addListener([this] { Sound(); });
  restartButton->addListener([gm] { gm->ReturnToMainMenuAndRestartGame(); });
  upgradeBallMoneyButton->addListener([gm] { gm->PayToUpgradeBallLevel(); });
  upgradeBallAdButton->addListener([] { KelpraManager::RewardedVideo(RewardedType::AddBall); });
  continuousFire->addListener([] { KelpraManager::RewardedVideo(RewardedType::Continuous); });
  freezeRVButton->addListener([] { KelpraManager::RewardedVideo(RewardedType::Freeze); });
  privacyPolicyButton->addListener([] { KelpraManager::ShowGDPRSettings(); });
  closeSetting->addListener([this] { OpenMainMenu(); });
  settingButton->addListener([this] { OpenSettingMenu(); });
  flagButton->addListener([this] { flagScroll->node().setActive(true); });
}

void MenuManager::update() {
  // The message popup closes on the next press anywhere.
  if (resultPopup && resultPopup->activeInHierarchy() && scene().input().pointerPressed()) show(resultPopup, false);
}

void MenuManager::showScreens(bool main, bool gameScreen, bool win, bool lose, bool setting) {
  show(mainMenu, main);
  show(gameMenu, gameScreen);
  show(winMenu, win);
  show(loseMenu, lose);
  show(settingMenu, setting);
  show(loadingPopup, false);
  show(resultPopup, false);
}

void MenuManager::OpenMainMenu() {
  showScreens(true, false, false, false, false);
  UpdateBallUpgrade();
  GameManager& gm = game();
  parentOf(*levelText)->setActive(!gm.AdaptiveAI);
  levelText->setText("关卡 " + std::to_string(gm.level));
  KelpraManager::ShowBanner();
  KelpraManager::ShowGDPRBanner();
  continuousFire->node().setActive(gm.packRV);
  flagScroll->node().setActive(false);
}

void MenuManager::OpenGameMenu() {
  showScreens(false, true, false, false, false);
  show(tuto, !game().tapAiming);
  show(tutoAlternativ, game().tapAiming);
  parentOf(*freezeRVButton)->setActive(false);
}

void MenuManager::OpenWinMenu() {
  showScreens(false, false, true, false, false);
  show(coinFx, false);
}

void MenuManager::OpenLoseMenu() { showScreens(false, false, false, true, false); }

void MenuManager::OpenSettingMenu() {
  showScreens(false, false, false, false, true);
  KelpraManager::NeedToShowPolicyButton();
}

void MenuManager::OpenLoadingPopup() {
  show(loadingPopup, true);
  show(resultPopup, false);
}

void MenuManager::OpenResultPopup(const std::string& result) {
  show(loadingPopup, false);
  show(resultPopup, true);
  resultTextPopup->setText(result);
}

void MenuManager::GainMultiplied() { show(coinFx, true); }

void MenuManager::UpdateBallUpgrade() {
  GameManager& gm = game();
  const PrefAndConst& pref = *gm.prefScript;
  const int price = gm.GetBallPrice();
  priceText->setText(std::to_string(price));
  const bool affordable = gm.monay >= price;
  show(avaibleBallNumber, affordable);
  show(unavaibleBallNumber, !affordable);
  upgradeBallMoneyButton->setInteractable(affordable);
  upgradeBallAdButton->setInteractable(KelpraManager::sdk().IsRewardedVideoAvailable());
  std::string offer;
  if (gm.continuousShooting || gm.continuousOnce) {
    const float rate = pref.baseRateFire + pref.rateFirePerLevel * static_cast<float>(gm.ballLevel);
    char number[32];
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(rate));
    ballNumberText->setText(std::string(number) + " 球/秒");
    offer = "提高攻击效率";
    ballTextPopup->setText("攻速提高");
  } else {
    ballNumberText->setText(std::to_string(gm.ballLevel + pref.baseBalls) + " 球");
    offer = "获取更多球";
    ballTextPopup->setText("新球解锁");
  }
  for (auto& label : getMoreBallTexts) label->setText(offer);
}

engine::Sequence MenuManager::PopupNewBall() {
  magicUiNewBall->node().setActive(true);
  magicUiNewBall->ShowAll();
  game().checkUpgradeTimer = 3;
  upgradeBallAdButton->setInteractable(false);
  co_await engine::wait(2);
  magicUiNewBall->HideAll();
}

engine::Sequence MenuManager::EnemySelection() { co_return; }

void MenuManager::Haptic() {
  GameManager& gm = game();
  gm.hapticActived = !gm.hapticActived;
  scene().store().setInt("Haptic", gm.hapticActived ? 1 : 0);
  SetHaptic();
}

void MenuManager::Sound() {
  GameManager& gm = game();
  gm.soundActived = !gm.soundActived;
  scene().store().setInt("Sound", gm.soundActived ? 1 : 0);
  SetSound();
}

void MenuManager::SetHaptic() {
  const auto& icons = game().prefScript->hapticS;
  hapticIcon->setSprite(*icons[game().hapticActived ? 0 : 1]);
}

void MenuManager::SetSound() { show(soundIcon, game().soundActived); }
