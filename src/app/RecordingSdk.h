#pragma once
// Wraps the publisher services of a recorded run: every call goes on to the real services, and
// their answers (rewarded video available, the cohort) and completions (with the frame they
// arrive in and whether they came within the call) go into the replay.
#include <memory>

#include "monetisation/PublisherSdk.h"

namespace app {

class ReplayRecorder;

class RecordingSdk : public monetisation::PublisherSdk {
 public:
  RecordingSdk(std::shared_ptr<monetisation::PublisherSdk> inner, ReplayRecorder& recorder)
      : inner_(std::move(inner)), recorder_(recorder) {}

  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::optional<std::string>& interstitialType) override;
  void SetInterstitialAdsDisplayConditions(int beforeFirst, int between, int maxGames, int afterRewarded) override {
    inner_->SetInterstitialAdsDisplayConditions(beforeFirst, between, maxGames, afterRewarded);
  }
  void ShowBanner(std::function<void()> onBannerDisplayed) override;
  void HideBanner() override { inner_->HideBanner(); }
  void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
  void HideCrossPromo() override { inner_->HideCrossPromo(); }
  void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
  void RequestGdprApplicability(std::function<void(bool)> callback) override;
  void ShowGDPRBanner() override { inner_->ShowGDPRBanner(); }
  std::string GetPlayerCohort() override;
  void OnGameStarted(const std::string& levelNumber,
                     const std::optional<monetisation::EventProperties>& eventProperties) override {
    inner_->OnGameStarted(levelNumber, eventProperties);
  }
  void OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                      const std::optional<monetisation::EventProperties>& eventProperties) override {
    inner_->OnGameFinished(levelComplete, score, levelNumber, eventProperties);
  }

 private:
  // A completion that notes its arrival before it runs `done`. Null stays null.
  std::function<void()> noted(int request, int slot, std::function<void()> done);
  std::function<void(bool)> noted(int request, std::function<void(bool)> done);
  // Runs `call` (which hands completions to the real services) as request number `request`.
  template <class Call>
  void within(Call call);

  std::shared_ptr<monetisation::PublisherSdk> inner_;
  ReplayRecorder& recorder_;
  int requests_ = 0;  // completions are numbered by the request they answer
  int insideCall_ = 0;
};

}  // namespace app
