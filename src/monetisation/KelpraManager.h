#pragma once
// The game's side of the publisher services: rewarded videos and their rewards, interstitials,
// banners, consent screens, and the choice of A/B cohort at start-up. Its operations are
// class-level; the SDK behind them is set once by the program (or a test).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "monetisation/PublisherSdk.h"
#include "monetisation/RewardedType.h"

namespace engine {
class Button;
}

class KelpraManager : public engine::Component {
 public:
  // Debug cohort selector: the button at index i selects cohort i (0 = none).
  std::vector<engine::Ref<engine::Button>> cohortSelection;

  static RewardedType actualRewarded;

  static void setSdk(std::shared_ptr<monetisation::PublisherSdk> sdk);
  static monetisation::PublisherSdk& sdk();
  // What reloading the game scene means for the running program; set by the program.
  static void setSceneReloader(std::function<void()> reload);

  void describe(engine::Fields& f) override;

  // Cohort selection, first of the game manager's start-up steps.
  void Initialisation();
  static void CohortSelected(int cohort);
  static void Cohort01();
  static void Cohort02();
  static void Cohort03();
  static void Cohort04();
  static void Cohort05();

  static void RewardedVideo(RewardedType type);
  static void RewardedCallback(bool result);
  static void ShowInterstitial();
  static void InterstitialCallback() {}
  static void ShowInterstitialMidGame();
  static void InterstitialCallbackMidGame();
  static void ShowBanner();
  static void HideBanner();
  static void ShowCrossPromo();
  static void HideCrossPromo();
  static void ShowGDPRSettings();
  // Asks the SDK afresh whether consent rules apply; its answer shows or hides the settings
  // screen's privacy button.
  static void NeedToShowPolicyButton();
  static void ShowGDPRBanner();
};
