#pragma once
// Everything the game asks of the publisher services (adverts, consent, cohorts, analytics).
// The game reaches those services only through these operations; completions run on the main
// thread.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace monetisation {

using EventProperties = std::map<std::string, std::string>;

class PublisherSdk {
 public:
  virtual ~PublisherSdk() = default;

  // True only when a rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() = 0;
  // `onComplete` runs once per request: true when the reward was earned.
  virtual void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) = 0;
  // `onComplete` runs once, after the advert closes, or at once when none is shown.
  virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                const std::optional<std::string>& interstitialType) = 0;
  virtual void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                   int delayInSecondsBetweenInterstitialAds,
                                                   int maxGamesBetweenInterstitialAds,
                                                   int delayInSecondsBetweenRewardedVideoAndInterstitial) = 0;
  virtual void ShowBanner(std::function<void()> onBannerDisplayed) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) = 0;
  virtual void HideCrossPromo() = 0;
  virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;
  // `callback` runs with whether consent rules apply to this player.
  virtual void RequestGdprApplicability(std::function<void(bool)> callback) = 0;
  virtual void ShowGDPRBanner() = 0;
  // "01" to "05" for a cohort; any other text for none.
  virtual std::string GetPlayerCohort() = 0;
  virtual void OnGameStarted(const std::string& levelNumber, const std::optional<EventProperties>& eventProperties) = 0;
  virtual void OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                              const std::optional<EventProperties>& eventProperties) = 0;
};

}  // namespace monetisation
