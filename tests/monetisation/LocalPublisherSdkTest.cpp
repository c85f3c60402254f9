#include "monetisation/LocalPublisherSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using monetisation::LocalPublisherSdk;
using monetisation::LocalSdkSettings;

namespace {

fs::path writeFile(const fs::path& dir, const std::string& text) {
  // The name is fixed, so a later call in the same directory replaces the earlier text; the
  // settings test also looks for this name in error messages.
  fs::path file = dir / "sdk.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a caller reads it.
  std::ofstream(file) << text;
  return file;
}

}  // namespace

TEST(LocalPublisherSdk, WritesOneJsonLinePerAnalyticsEvent) {
  support::ScratchDir dir;
  LocalPublisherSdk sdk({}, dir.path());
  sdk.OnGameStarted("3", std::nullopt);
  sdk.OnGameFinished(true, 0, "3", std::nullopt);

  std::ifstream in(sdk.analyticsPath());
  std::string line;
  std::vector<nlohmann::json> events;
  while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
  // Fatal on a mismatch, because the lines below index both entries.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "OnGameStarted");
  EXPECT_EQ(events[0]["levelNumber"], "3");
  EXPECT_EQ(events[1]["event"], "OnGameFinished");
  EXPECT_EQ(events[1]["levelComplete"], true);
  EXPECT_EQ(events[1]["score"], 0);
  EXPECT_TRUE(events[1]["eventProperties"].is_null());
}

TEST(LocalPublisherSdk, WithoutAdvertScreensHasNoVideosAndCompletesInterstitialsAtOnce) {
  support::ScratchDir dir;
  LocalPublisherSdk sdk({}, dir.path());
  EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
  int interstitials = 0;
  sdk.ShowInterstitial([&] { ++interstitials; }, false, std::nullopt);
  // Checked right after the call with no waiting, so the callback must have run exactly once
  // before ShowInterstitial returned.
  EXPECT_EQ(interstitials, 1);
  // Starts empty, and an empty optional is not equal to false, so the check below fails if the
  // callback never runs.
  std::optional<bool> earned;
  sdk.ShowRewardedVideo([&](bool r) { earned = r; }, "AddBall");
  EXPECT_EQ(earned, false);
}

TEST(LocalSdkSettings, LoadsAndRejectsBrokenFiles) {
  support::ScratchDir scratch;
  const fs::path dir = scratch.path();
  const LocalSdkSettings good = LocalSdkSettings::load(writeFile(dir, R"({"cohort": "03", "gdprApplicable": true})"));
  EXPECT_EQ(good.cohort, "03");
  EXPECT_TRUE(good.gdprApplicable);

  struct Case {
    const char* text;
    // Matched as a substring of the exception text, so the loader may add words around it.
    const char* message;
  } cases[] = {
      {"{", "invalid JSON"},
      {"[]", "expected an object"},
      {R"({"cohort": 3})", "cohort: expected a string, got 3"},
      {R"({"analyticsFile": "../outside.jsonl"})", "analyticsFile: expected a plain file name"},
      {R"({"gdprApplicable": "yes"})", "gdprApplicable: expected true or false"},
      {R"({"colour": "red"})", "colour: unknown setting"},
      {R"({"rewardedFillRate": 1.5})", "rewardedFillRate: expected a number from 0 to 1"},
      {R"({"rewardedSeconds": 0})", "rewardedSeconds: expected a number of seconds above 0"},
      {R"({"interstitialConditions": {"gamesBetween": -2}})", "interstitialConditions.gamesBetween: expected a whole number"},
      {R"({"interstitialConditions": {"games": 2}})", "interstitialConditions.games: unknown rule"},
  };
  for (const Case& c : cases) {
    try {
      LocalSdkSettings::load(writeFile(dir, c.text));
      // Reached only when load returns without throwing; the failure is non-fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("sdk.json"), std::string::npos) << e.what();
    }
  }
}
