/*
 * Stands in for the ad and analytics SDK by logging calls and answering from public fields.
 * Rewarded videos and interstitials each pass through one pending slot: the show call stores the
 * completion, and it runs either straight away or when the test calls the matching complete
 * method. The other callbacks are either answered inside the call or dropped.
 */
#include "support/FakePublisherSdk.h"

namespace support {

namespace {
std::string text(bool b) { return b ? "true" : "false"; }
}  // namespace

std::vector<FakePublisherSdk::Call> FakePublisherSdk::callsNamed(const std::string& name) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

void FakePublisherSdk::record(std::string name, std::vector<std::string> args) {
  calls.push_back({std::move(name), std::move(args)});
}

void FakePublisherSdk::completeRewarded(bool earned) {
  // The slot is emptied before the callback runs, so a callback that shows another video can store
  // its own completion without losing it. With nothing pending the call does nothing, so
  // completing twice runs the callback once.
  auto done = std::move(pendingRewarded_);
  pendingRewarded_ = nullptr;
  if (done) done(earned);
}

void FakePublisherSdk::completeInterstitial() {
  auto done = std::move(pendingInterstitial_);
  pendingInterstitial_ = nullptr;
  if (done) done();
}

bool FakePublisherSdk::IsRewardedVideoAvailable() {
  // Queries are logged too, so they appear in `calls` between the show calls.
  record("IsRewardedVideoAvailable");
  return rewardedAvailable;
}

void FakePublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  record("ShowRewardedVideo", {rewardedType});
  // There is one slot only: a second show while completions are held replaces the first callback,
  // which then never runs.
  pendingRewarded_ = std::move(onComplete);
  if (!holdCompletions) completeRewarded(rewardedResult);
}

void FakePublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                        const std::optional<std::string>& interstitialType) {
  // A missing type is logged as "none", the same text a caller passing "none" would give.
  record("ShowInterstitial", {text(ignoreConditions), interstitialType.value_or("none")});
  pendingInterstitial_ = std::move(onComplete);
  if (!holdCompletions) completeInterstitial();
}

void FakePublisherSdk::SetInterstitialAdsDisplayConditions(int beforeFirst, int between, int maxGames,
                                                           int afterRewarded) {
  record("SetInterstitialAdsDisplayConditions", {std::to_string(beforeFirst), std::to_string(between),
                                                 std::to_string(maxGames), std::to_string(afterRewarded)});
}

void FakePublisherSdk::ShowBanner(std::function<void()> onBannerDisplayed) {
  record("ShowBanner");
  if (onBannerDisplayed) onBannerDisplayed();
}

void FakePublisherSdk::HideBanner() { record("HideBanner"); }

// Neither callback is kept or run, so code waiting for success or failure hears nothing.
void FakePublisherSdk::ShowCrossPromo(std::function<void()>, std::function<void()>) { record("ShowCrossPromo"); }

void FakePublisherSdk::HideCrossPromo() { record("HideCrossPromo"); }

void FakePublisherSdk::ShowGDPRSettings(std::function<void()>) { record("ShowGDPRSettings"); }

void FakePublisherSdk::RequestGdprApplicability(std::function<void(bool)> callback) {
  record("RequestGdprApplicability");
  if (callback) callback(gdprApplicable);
}

void FakePublisherSdk::ShowGDPRBanner() { record("ShowGDPRBanner"); }

std::string FakePublisherSdk::GetPlayerCohort() {
  record("GetPlayerCohort");
  return cohort;
}

void FakePublisherSdk::OnGameStarted(const std::string& levelNumber,
                                     const std::optional<monetisation::EventProperties>& eventProperties) {
  // Only the presence of properties is logged, so tests cannot check their contents through
  // `calls`.
  record("OnGameStarted", {levelNumber, eventProperties ? "properties" : "none"});
}

void FakePublisherSdk::OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                                      const std::optional<monetisation::EventProperties>& eventProperties) {
  record("OnGameFinished",
         {text(levelComplete), std::to_string(score), levelNumber, eventProperties ? "properties" : "none"});
}

}  // namespace support
