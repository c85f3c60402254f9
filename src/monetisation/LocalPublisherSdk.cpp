#include "monetisation/LocalPublisherSdk.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/data/DataFile.h"

namespace monetisation {

namespace {

nlohmann::json propertiesJson(const std::optional<EventProperties>& properties) {
  if (!properties) return nullptr;
  return nlohmann::json(*properties);
}

std::string nowIso8601() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

LocalSdkSettings LocalSdkSettings::load(const std::filesystem::path& file) {
  // Read with the same size and depth bounds as every other data file.
  const nlohmann::json j = engine::DataFile::read(file, file.string());
  if (!j.is_object()) throw std::runtime_error(file.string() + ": expected an object");
  LocalSdkSettings s;
  for (const auto& item : j.items()) {
    // Plain names, not a structured binding: clang 14 (the fuzz build) cannot capture those.
    const std::string& key = item.key();
    const nlohmann::json& value = item.value();
    const auto fail = [&](const char* expected) {
      throw std::runtime_error(file.string() + ": " + key + ": expected " + expected + ", got " + value.dump());
    };
    if (key == "cohort") {
      if (!value.is_string()) fail("a string");
      s.cohort = value.get<std::string>();
    } else if (key == "analyticsFile") {
      if (!value.is_string()) fail("a string");
      s.analyticsFile = value.get<std::string>();
      // The name stays inside the data folder.
      const std::filesystem::path p(s.analyticsFile);
      if (s.analyticsFile.empty() || p.has_parent_path() || p.is_absolute() || s.analyticsFile == "." ||
          s.analyticsFile == "..")
        fail("a plain file name");
    } else if (key == "gdprApplicable") {
      if (!value.is_boolean()) fail("true or false");
      s.gdprApplicable = value.get<bool>();
    } else {
      throw std::runtime_error(file.string() + ": " + key + ": unknown setting");
    }
  }
  return s;
}

LocalPublisherSdk::LocalPublisherSdk(LocalSdkSettings settings, const std::filesystem::path& dataDir)
    : settings_(std::move(settings)), analyticsPath_(dataDir.empty() ? std::filesystem::path() : dataDir / settings_.analyticsFile) {}

void LocalPublisherSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string&) {
  // Never available here; a request anyway is answered as not earned.
  if (onComplete) onComplete(false);
}

void LocalPublisherSdk::ShowInterstitial(std::function<void()> onComplete, bool, const std::optional<std::string>&) {
  if (onComplete) onComplete();
}

void LocalPublisherSdk::SetInterstitialAdsDisplayConditions(int, int, int, int) {}

void LocalPublisherSdk::ShowBanner(std::function<void()> onBannerDisplayed) {
  bannerShown_ = true;
  if (onBannerDisplayed) onBannerDisplayed();
}

void LocalPublisherSdk::ShowCrossPromo(std::function<void()>, std::function<void()> onFailure) {
  if (onFailure) onFailure();
}

void LocalPublisherSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  if (onSettingsClosed) onSettingsClosed();
}

void LocalPublisherSdk::RequestGdprApplicability(std::function<void(bool)> callback) {
  if (callback) callback(settings_.gdprApplicable);
}

void LocalPublisherSdk::OnGameStarted(const std::string& levelNumber, const std::optional<EventProperties>& properties) {
  nlohmann::json j{{"event", "OnGameStarted"}, {"time", nowIso8601()}, {"levelNumber", levelNumber},
                   {"eventProperties", propertiesJson(properties)}};
  writeEvent(j.dump());
}

void LocalPublisherSdk::OnGameFinished(bool levelComplete, long score, const std::string& levelNumber,
                                       const std::optional<EventProperties>& properties) {
  nlohmann::json j{{"event", "OnGameFinished"}, {"time", nowIso8601()},       {"levelComplete", levelComplete},
                   {"score", score},            {"levelNumber", levelNumber}, {"eventProperties", propertiesJson(properties)}};
  writeEvent(j.dump());
}

void LocalPublisherSdk::writeEvent(const std::string& jsonLine) {
  if (analyticsPath_.empty()) return;
  if (!analytics_.is_open()) analytics_.open(analyticsPath_, std::ios::app);
  analytics_ << jsonLine << '\n';
  analytics_.flush();
}

}  // namespace monetisation
