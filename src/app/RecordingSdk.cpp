/*
 * Stands between the game and the real publisher services and notes their answers and completions
 * in the recorder. Each request that takes a completion gets the next number, and noted wraps the
 * completion so that its arrival is recorded under that number. within marks the time spent inside
 * the real call, which tells an immediate completion from a later one.
 */
#include "app/RecordingSdk.h"

#include "app/ReplayRecorder.h"

namespace app {

std::function<void()> RecordingSdk::noted(int request, int slot, std::function<void()> done) {
  if (!done) return nullptr;
  // insideCall_ is read when the completion runs, not when it is wrapped. The note comes before
  // done(), so whatever done() records follows it. The lambda holds this, so the wrapper has to
  // outlive completions still waiting.
  return [this, request, slot, done = std::move(done)] {
    recorder_.sdkCallback(request, slot, "-", insideCall_ > 0);
    done();
  };
}

std::function<void(bool)> RecordingSdk::noted(int request, std::function<void(bool)> done) {
  if (!done) return nullptr;
  return [this, request, done = std::move(done)](bool value) {
    recorder_.sdkCallback(request, 0, value ? "1" : "0", insideCall_ > 0);
    done(value);
  };
}

template <class Call>
void RecordingSdk::within(Call call) {
  // A counter and not a flag: a completion run inside one call may make another request, taking it
  // from 1 to 2 and back to 1, still inside the first.
  ++insideCall_;
  call();
  --insideCall_;
}

bool RecordingSdk::IsRewardedVideoAvailable() {
  const bool available = inner_->IsRewardedVideoAvailable();
  recorder_.sdkAnswer("rv", available ? "1" : "0");
  return available;
}

std::string RecordingSdk::GetPlayerCohort() {
  std::string cohort = inner_->GetPlayerCohort();
  recorder_.sdkAnswer("cohort", cohort);
  return cohort;
}

void RecordingSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
  const int request = ++requests_;
  within([&] { inner_->ShowRewardedVideo(noted(request, std::move(onComplete)), rewardedType); });
}

void RecordingSdk::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                    const std::optional<std::string>& interstitialType) {
  const int request = ++requests_;
  within([&] { inner_->ShowInterstitial(noted(request, 0, std::move(onComplete)), ignoreConditions, interstitialType); });
}

void RecordingSdk::ShowBanner(std::function<void()> onBannerDisplayed) {
  const int request = ++requests_;
  within([&] { inner_->ShowBanner(noted(request, 0, std::move(onBannerDisplayed))); });
}

void RecordingSdk::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
  const int request = ++requests_;
  // Both completions share one request number; slot 0 is success and slot 1 failure.
  within([&] { inner_->ShowCrossPromo(noted(request, 0, std::move(onSuccess)), noted(request, 1, std::move(onFailure))); });
}

void RecordingSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  const int request = ++requests_;
  within([&] { inner_->ShowGDPRSettings(noted(request, 0, std::move(onSettingsClosed))); });
}

void RecordingSdk::RequestGdprApplicability(std::function<void(bool)> callback) {
  const int request = ++requests_;
  within([&] { inner_->RequestGdprApplicability(noted(request, std::move(callback))); });
}

}  // namespace app
