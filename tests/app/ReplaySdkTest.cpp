/*
 * Records a game's calls to the publisher services, plays them back, and checks that the game gets
 * the same answers in the same frames. One Script runs twice: first against a fake service behind
 * RecordingSdk, then against ReplayingSdk, which has only the file to answer from. Each run fills
 * its own log, and the two logs are compared. In both runs beforeFrame and afterFrame must enclose
 * the frame's actions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/RecordingSdk.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayingSdk.h"
#include "engine/core/Scene.h"
#include "support/FakePublisherSdk.h"
#include "support/ScratchDir.h"

namespace {

// What a game sees of the publisher services over three frames, each completion logged with
// the frame it reached the game in and whether the frame had begun.
struct Script {
  std::vector<std::string> seen;
  std::uint64_t frame = 0;
  bool inFrame = false;

  // Called when a completion fires, not when the request is made, so it tells the frame of
  // arrival.
  std::string at() const { return " @" + std::to_string(frame) + (inFrame ? "" : " between frames"); }
  void frameActions(monetisation::PublisherSdk& sdk) {
    if (frame == 1) {
      seen.push_back("rewarded available " + std::to_string(sdk.IsRewardedVideoAvailable()));
      seen.push_back("cohort " + sdk.GetPlayerCohort());
      sdk.ShowRewardedVideo([this](bool earned) { seen.push_back("reward " + std::to_string(earned) + at()); }, "coins");
    } else if (frame == 2) {
      sdk.ShowInterstitial([this] { seen.push_back("interstitial closed" + at()); }, false, std::nullopt);
    } else if (frame == 3) {
      sdk.ShowCrossPromo([this] { seen.push_back("promo shown" + at()); }, [this] { seen.push_back("promo failed" + at()); });
      sdk.RequestGdprApplicability([this](bool applies) { seen.push_back("gdpr " + std::to_string(applies) + at()); });
    }
  }
};

TEST(ReplaySdk, AnswersAndCompletionsComeBackInTheFramesTheyArrivedIn) {
  support::ScratchDir dir;
  const auto file = dir / "sdk.replay";
  engine::Scene scene;
  Script recorded;
  {
    auto fake = std::make_shared<support::FakePublisherSdk>();
    fake->rewardedAvailable = true;
    fake->cohort = "04";
    // With this set, the rewarded video and the interstitial end only when the test completes
    // them.
    fake->holdCompletions = true;
    fake->gdprApplicable = true;
    app::ReplayFile header;
    header.version = "test";
    app::ReplayRecorder recorder(file, header);
    app::RecordingSdk sdk(fake, recorder);
    for (recorded.frame = 1; recorded.frame <= 3; ++recorded.frame) {
      recorder.beforeFrame(scene, false, header.frameTime);
      recorded.inFrame = true;
      recorded.frameActions(sdk);
      if (recorded.frame == 2) fake->completeInterstitial();  // closes during the frame
      recorder.afterFrame(scene);
      recorded.inFrame = false;
      if (recorded.frame == 1) {
        // Frame 1 is over, so a reward arriving now belongs to frame 2. The number is raised for
        // the log and put back, as the loop does its own step.
        ++recorded.frame;
        fake->completeRewarded(true);  // arrives between frames 1 and 2
        --recorded.frame;
      }
    }
  }
  // The promo calls back neither way here, so it leaves no line. The GDPR answer comes inside the
  // request itself and is therefore logged within frame 3.
  ASSERT_EQ(recorded.seen, (std::vector<std::string>{"rewarded available 1", "cohort 04", "reward 1 @2 between frames",
                                                     "interstitial closed @2", "gdpr 1 @3"}));

  const app::ReplayFile replay = app::ReplayFile::load(file);
  EXPECT_EQ(replay.frameCount, 3u);
  app::ReplayingSdk sdk(replay);
  Script replayed;
  for (replayed.frame = 1; replayed.frame <= 3; ++replayed.frame) {
    sdk.beforeFrame(replayed.frame);
    replayed.inFrame = true;
    replayed.frameActions(sdk);
    replayed.inFrame = false;
    sdk.afterFrame(replayed.frame);
  }
  // The one completion that arrived mid-frame comes right after the frame's own work.
  std::vector<std::string> expected = recorded.seen;
  expected[3] = "interstitial closed @2 between frames";
  EXPECT_EQ(replayed.seen, expected);
}

}  // namespace
