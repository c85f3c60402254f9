/*
 * Passes the game's requests to the publisher SDK and turns the SDK's answers into changes in the
 * running game. Nearly all of it is static, so the state it works on lives outside the component:
 * the SDK and the scene reloader in the two slots below, the reward on offer in actualRewarded,
 * and the game in GameManager::instance. At start-up a cohort is chosen, which sets a flag on the
 * game manager, display conditions on the SDK, or both. A rewarded video runs from RewardedVideo,
 * which notes the reward, to RewardedCallback, which grants it.
 */
#include "monetisation/KelpraManager.h"

#include <optional>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/LocalPublisherSdk.h"
#include "ui/MenuManager.h"
#include "ui/SoundManager.h"

namespace {
// A function-local static is built on the first call, so the slot can be used whatever order the
// program's other statics are built in.
std::shared_ptr<monetisation::PublisherSdk>& sdkSlot() {
  static std::shared_ptr<monetisation::PublisherSdk> sdk;
  return sdk;
}
std::function<void()>& reloaderSlot() {
  static std::function<void()> reload;
  return reload;
}
// Needs a live GameManager. NeedToShowPolicyButton tests the pointer itself instead, since the SDK
// decides when its callback runs.
GameManager& game() { return *GameManager::instance; }
}  // namespace

RewardedType KelpraManager::actualRewarded = RewardedType::AddBall;

void KelpraManager::setSdk(std::shared_ptr<monetisation::PublisherSdk> sdk) { sdkSlot() = std::move(sdk); }

// The reference is good while the slot or another owner holds the SDK; fetch it again after setSdk
// rather than keeping it.
monetisation::PublisherSdk& KelpraManager::sdk() {
  // Without one set, the local services answer: no videos, interstitials done at once, and
  // no analytics kept.
  if (!sdkSlot()) sdkSlot() = std::make_shared<monetisation::LocalPublisherSdk>(monetisation::LocalSdkSettings{}, "");
  return *sdkSlot();
}

void KelpraManager::setSceneReloader(std::function<void()> reload) { reloaderSlot() = std::move(reload); }

void KelpraManager::describe(engine::Fields& f) { f.ref("cohortSelection", cohortSelection); }

void KelpraManager::Initialisation() {
  GameManager& gm = game();
  // In debug mode the cohort comes from cohortID and the SDK is not asked. An ID outside 1 to 5,
  // such as button 0, leaves the flags and conditions as they were.
  if (gm.cohortDebug) {
    for (size_t i = 0; i < cohortSelection.size(); ++i) {
      engine::Button* button = cohortSelection[i].get();
      button->node().setActive(true);
      // The index is captured by value because the loop variable is gone by the time the button is
      // pressed.
      button->addListener([i] { CohortSelected(static_cast<int>(i)); });
    }
    switch (gm.cohortID) {
      case 1: Cohort01(); break;
      case 2: Cohort02(); break;
      case 3: Cohort03(); break;
      case 4: Cohort04(); break;
      case 5: Cohort05(); break;
      default: break;
    }
    return;
  }
  for (auto& button : cohortSelection) button->node().setActive(false);
  // Asked afresh for each comparison, as the SDK's answer may change.
  if (sdk().GetPlayerCohort() == "01") Cohort01();
  if (sdk().GetPlayerCohort() == "02") Cohort02();
  if (sdk().GetPlayerCohort() == "03") Cohort03();
  if (sdk().GetPlayerCohort() == "04") Cohort04();
  if (sdk().GetPlayerCohort() == "05") Cohort05();
}

void KelpraManager::CohortSelected(int cohort) {
  GameManager& gm = game();
  gm.cohortID = cohort;
  // Stored before the reload, which may replace this game manager and its scene; nothing after the
  // reload call uses gm.
  gm.scene().store().setInt("Cohort", cohort);
  if (reloaderSlot()) reloaderSlot()();
  else engine::Log::warning("cohort ", cohort, " stored; it applies when the game scene next loads");
}

void KelpraManager::Cohort01() {
  // For the local SDK: 45 seconds before the first interstitial, 45 between two, 3 finished games,
  // and -1 to drop the delay after a rewarded video.
  sdk().SetInterstitialAdsDisplayConditions(45, 45, 3, -1);
  game().continuousShooting = true;
}

void KelpraManager::Cohort02() {
  sdk().SetInterstitialAdsDisplayConditions(45, 45, 3, -1);
  game().packRV = true;
}

void KelpraManager::Cohort03() { game().AdaptiveAI = true; }
void KelpraManager::Cohort04() { game().newLD = true; }
void KelpraManager::Cohort05() { game().RVClearer = true; }

void KelpraManager::RewardedVideo(RewardedType type) {
  if (!sdk().IsRewardedVideoAvailable()) return;
  // Set before the video is requested, because the SDK may call back before ShowRewardedVideo
  // returns and the callback reads this to pick the reward.
  actualRewarded = type;
  sdk().ShowRewardedVideo(RewardedCallback, rewardedTypeName(type));
}

void KelpraManager::RewardedCallback(bool result) {
  GameManager& gm = game();
  gm.firstClickTimer = 0.25f;
  if (!result) {
    gm.menuScript->OpenResultPopup(engine::TextTable::shared().text("videoFailed"));
    return;
  }
  if (gm.soundScript) gm.soundScript->PlayRewardSound();
  switch (actualRewarded) {
    case RewardedType::AddBall: gm.UpgradeBallLevel(); break;
    case RewardedType::MultiplyGain: gm.menuScript->GainMultiplied(); break;
    case RewardedType::Freeze: gm.FreezeAI(); break;
    case RewardedType::Continuous: gm.ActivateContinuousOnce(); break;
    case RewardedType::MassiveMultiplier: gm.MassiveMultiplier(); break;
    case RewardedType::Revive: break;
  }
}

void KelpraManager::ShowInterstitial() { sdk().ShowInterstitial(InterstitialCallback, false, std::nullopt); }

void KelpraManager::ShowInterstitialMidGame() {
  // Time stops before the request. The local SDK completes a skipped interstitial inside the call,
  // so stopping time afterwards would undo the callback's 1 and leave the game frozen.
  game().scene().time().setTimeScale(0);
  sdk().ShowInterstitial(InterstitialCallbackMidGame, false, std::nullopt);
}

void KelpraManager::InterstitialCallbackMidGame() { game().scene().time().setTimeScale(1); }

void KelpraManager::ShowBanner() { sdk().ShowBanner(nullptr); }
void KelpraManager::HideBanner() { sdk().HideBanner(); }
void KelpraManager::ShowCrossPromo() { sdk().ShowCrossPromo(nullptr, nullptr); }
void KelpraManager::HideCrossPromo() { sdk().HideCrossPromo(); }
void KelpraManager::ShowGDPRSettings() { sdk().ShowGDPRSettings(nullptr); }
void KelpraManager::ShowGDPRBanner() { sdk().ShowGDPRBanner(); }

void KelpraManager::NeedToShowPolicyButton() {
  // Made once and handed to the SDK at every opening of the settings menu.
  static const std::function<void(bool)> showButton = [](bool applicable) {
    if (GameManager::instance && GameManager::instance->menuScript)
      GameManager::instance->menuScript->ShowPrivacyButton(applicable);
  };
  sdk().RequestGdprApplicability(showButton);
}
