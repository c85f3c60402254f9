#pragma once
// The publisher services of a replayed run: answers come from the replay in the order they were
// given, and each request's completions run when they ran in the recording (within the call,
// or around the frame they arrived in). Nothing is shown and no analytics are written.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/ReplayFile.h"
#include "monetisation/PublisherSdk.h"

namespace app {

class ReplayingSdk : public monetisation::PublisherSdk {
 public:
  explicit ReplayingSdk(const ReplayFile& replay);

  // Completions that arrived between frames (before `frame`) or during `frame` (after it).
  void beforeFrame(std::uint64_t frame) { fire(frame, "b"); }
  void afterFrame(std::uint64_t frame) { fire(frame, "d"); }

  bool IsRewardedVideoAvailable() override { return next("rv", "0") == "1"; }
  void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string&) override;
  void ShowInterstitial(std::function<void()> onComplete, bool, const std::optional<std::string>&) override;
  void SetInterstitialAdsDisplayConditions(int, int, int, int) override {}
  void ShowBanner(std::function<void()> onBannerDisplayed) override;
  void HideBanner() override {}
  void ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) override;
  void HideCrossPromo() override {}
  void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;
  void RequestGdprApplicability(std::function<void(bool)> callback) override;
  void ShowGDPRBanner() override {}
  std::string GetPlayerCohort() override { return next("cohort", cohort_); }
  void OnGameStarted(const std::string&, const std::optional<monetisation::EventProperties>&) override {}
  void OnGameFinished(bool, long, const std::string&, const std::optional<monetisation::EventProperties>&) override {}

 private:
  struct Completion {
    std::uint64_t frame;
    int slot;
    std::string value;
    std::string when;
  };
  struct Request {
    std::function<void(bool)> withResult;
    std::function<void()> first, second;
  };
  std::string next(const std::string& kind, const std::string& fallback);
  void open(Request request);
  void run(int request, const Completion& completion);
  void fire(std::uint64_t frame, const std::string& when);

  std::string cohort_;
  std::map<std::string, std::deque<std::string>> answers_;
  std::map<int, std::vector<Completion>> completions_;  // by request number
  // The completions that run around a frame, by frame: each request's, in request order.
  std::map<std::uint64_t, std::vector<std::pair<int, Completion>>> byFrame_;
  std::map<int, Request> open_;
  int requests_ = 0;
};

}  // namespace app
