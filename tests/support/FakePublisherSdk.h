#pragma once
// A scriptable publisher SDK for tests: answers are set per test, every call is recorded with
// its arguments, and completions run at once unless a test holds them back.
#include <string>
#include <vector>

#include "monetisation/PublisherSdk.h"

namespace support {

class FakePublisherSdk : public monetisation::PublisherSdk {
 public:
  struct Call {
    std::string name;
    std::vector<std::string> args;
  };

  // Answers.
  bool rewardedAvailable = false;
  bool rewardedResult = true;
  bool gdprApplicable = false;
  std::string cohort;
  // When set, rewarded and interstitial completions wait for completeRewarded/completeInterstitial.
  bool holdCompletions = false;

  std::vector<Call> calls;
  // Calls with this name, in order.
  std::vector<Call> callsNamed(const std::string& name) const;
  int count(const std::string& name) const { return static_cast<int>(callsNamed(name).size()); }

  void completeRewarded(bool earned);
  void completeInterstitial();

  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::optional<std::string>& interstitialType) override;
  void SetInterstitialAdsDisplayConditions(int beforeFirst, int between, int maxGames, int afterRewarded) override;
  void ShowBanner(std::function<void()> onBannerDisplayed) override;
  void HideBanner() override;
  void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
  void HideCrossPromo() override;
  void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
  void RequestGdprApplicability(std::function<void(bool)> callback) override;
  void ShowGDPRBanner() override;
  std::string GetPlayerCohort() override;
  void OnGameStarted(const std::string& levelNumber,
                     const std::optional<monetisation::EventProperties>& eventProperties) override;
  void OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                      const std::optional<monetisation::EventProperties>& eventProperties) override;

 private:
  void record(std::string name, std::vector<std::string> args = {});
  std::function<void(bool)> pendingRewarded_;
  std::function<void()> pendingInterstitial_;
};

}  // namespace support
