#pragma once
// The publisher services of the desktop build, all local. Adverts are house adverts of our own,
// shown by the advert screens of a foreground scene (attach): a rewarded video "loads" for a few
// seconds after start-up and after each one shown and may find no fill; interstitials follow
// display conditions (delays and games between them); the banner shows at the bottom of the
// screen; consent is asked once where it applies and kept in the store. Without a foreground
// there are no adverts: no video is available and interstitials complete at once. The cohort
// comes from data/sdk.json or the command line, and each analytics event (the game's and every
// advert's) is appended as one JSON line to a file in the data folder.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "monetisation/PublisherSdk.h"

namespace engine {
class Scene;
}
class AdvertViews;
class ConsentViews;

namespace monetisation {

// When an interstitial may show; -1 for a rule that does not apply.
struct InterstitialConditions {
  int delayBeforeFirst = 60;    // seconds since start-up before the first
  int delayBetween = 60;        // seconds between two
  int gamesBetween = 2;         // games finished between two (and before the first)
  int delayAfterRewarded = 30;  // seconds since a rewarded video closed
  friend bool operator==(const InterstitialConditions&, const InterstitialConditions&) = default;
};

struct LocalSdkSettings {
  std::string cohort;                             // "01".."05", or anything else for none
  std::string analyticsFile = "analytics.jsonl";  // a plain file name inside the data folder
  bool gdprApplicable = false;
  bool adverts = true;                            // false: no advert of any kind
  float rewardedLoadSeconds = 4;                  // a video's loading time, after start-up and each one shown
  float rewardedFillRate = 1;                     // the chance that a load finds a video
  float rewardedSeconds = 15;                     // a rewarded video's length
  float interstitialCloseAfter = 5;               // seconds before an interstitial's close button appears
  InterstitialConditions interstitialConditions;  // until a cohort sets its own

  // Reads the settings file; throws std::runtime_error naming the file and the field at fault.
  static LocalSdkSettings load(const std::filesystem::path& file);
};

class LocalPublisherSdk : public PublisherSdk {
 public:
  // What was shown, for run summaries.
  struct Counts {
    int rewardedShown = 0, rewardedEarned = 0, interstitialsShown = 0, interstitialsSkipped = 0;
  };
  // The consent answer in the store: 1 personalised adverts accepted, 0 declined; absent
  // until the player answers.
  static constexpr const char* kConsentKey = "sdk.consent";

  // Analytics go to a file in `dataDir`; an empty one keeps no analytics. `seed` drives the fill.
  LocalPublisherSdk(LocalSdkSettings settings, const std::filesystem::path& dataDir, std::uint32_t seed = 1);

  // Shows adverts and consent screens with the AdvertViews and ConsentViews of `foreground`,
  // keeps time by its clock and the consent answer in its store. The scene must outlive the SDK's
  // use of it; detach() before it goes.
  void attach(engine::Scene& foreground);
  void detach();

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
  std::string GetPlayerCohort() override { return settings_.cohort; }
  void OnGameStarted(const std::string& levelNumber, const std::optional<EventProperties>& eventProperties) override;
  void OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                      const std::optional<EventProperties>& eventProperties) override;

  bool bannerShown() const { return bannerShown_; }
  const std::filesystem::path& analyticsPath() const { return analyticsPath_; }
  const InterstitialConditions& interstitialConditions() const { return conditions_; }
  const Counts& counts() const { return counts_; }
  // Why an interstitial would not show now ("delayBeforeFirst", ...), or empty when it would.
  std::string interstitialBlocker() const;

 private:
  double now() const;
  bool advertsOn() const;
  bool busy() const;
  void refreshLoad();
  void writeEvent(const std::string& name, nlohmann::json fields);

  LocalSdkSettings settings_;
  InterstitialConditions conditions_;
  std::filesystem::path analyticsPath_;
  std::ofstream analytics_;
  engine::Random random_;
  engine::Scene* foreground_ = nullptr;
  engine::Ref<AdvertViews> adverts_;
  engine::Ref<ConsentViews> consent_;
  bool bannerShown_ = false;
  bool videoLoaded_ = false;
  double videoReadyAt_ = 0;         // when the loading video is ready to be checked for fill
  double lastInterstitial_ = -1;    // when the last interstitial showed; -1: none yet
  double lastRewardedClosed_ = -1;  // when the last rewarded video closed; -1: none yet
  int gamesSinceInterstitial_ = 0;
  Counts counts_;
};

}  // namespace monetisation
