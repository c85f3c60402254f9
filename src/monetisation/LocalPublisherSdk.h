#pragma once
// The publisher services of the desktop build. There is no advert network here: no rewarded
// video is ever available, interstitials complete at once, the banner and consent screens are
// remembered but not shown. The cohort comes from data/sdk.json or the command line, and each
// analytics event is appended as one JSON line to a file in the data folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "monetisation/PublisherSdk.h"

namespace monetisation {

struct LocalSdkSettings {
  std::string cohort;                           // "01".."05", or anything else for none
  std::string analyticsFile = "analytics.jsonl";  // a plain file name inside the data folder
  bool gdprApplicable = false;

  // Reads the settings file; throws std::runtime_error naming the file and the field at fault.
  static LocalSdkSettings load(const std::filesystem::path& file);
};

class LocalPublisherSdk : public PublisherSdk {
 public:
  // Analytics go to a file in `dataDir`; an empty one keeps no analytics.
  LocalPublisherSdk(LocalSdkSettings settings, const std::filesystem::path& dataDir);

  bool IsRewardedVideoAvailable() override { return false; }
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) override;
  void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                        const std::optional<std::string>& interstitialType) override;
  void SetInterstitialAdsDisplayConditions(int beforeFirst, int between, int maxGames, int afterRewarded) override;
  void ShowBanner(std::function<void()> onBannerDisplayed) override;
  void HideBanner() override { bannerShown_ = false; }
  void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
  void HideCrossPromo() override {}
  void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
  void RequestGdprApplicability(std::function<void(bool)> callback) override;
  void ShowGDPRBanner() override {}
  std::string GetPlayerCohort() override { return settings_.cohort; }
  void OnGameStarted(const std::string& levelNumber, const std::optional<EventProperties>& eventProperties) override;
  void OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                      const std::optional<EventProperties>& eventProperties) override;

  bool bannerShown() const { return bannerShown_; }
  const std::filesystem::path& analyticsPath() const { return analyticsPath_; }

 private:
  void writeEvent(const std::string& jsonLine);

  LocalSdkSettings settings_;
  std::filesystem::path analyticsPath_;
  std::ofstream analytics_;
  bool bannerShown_ = false;
};

}  // namespace monetisation
