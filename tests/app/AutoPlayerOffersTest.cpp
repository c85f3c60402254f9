// The bot's rewarded offers in the shipped game scene with the local publisher services: a skill
// that takes offers finds each one where it shows and takes it like a player, through the
// pointer; a skill that takes none considers none.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/BotSkill.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"
#include "shooters/Player.h"
#include "support/GameWorld.h"
#include "ui/BubbleRV.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

// The one-second load ends well within the 5.5 seconds the first test steps before it looks at the
// offers.
monetisation::LocalSdkSettings settings() {
  monetisation::LocalSdkSettings s;
  s.rewardedLoadSeconds = 1;
  s.rewardedFillRate = 1;
  s.rewardedSeconds = 15;
  return s;
}

// The skill must be a name that BotSkill::named finds, as its result is dereferenced at once. Each
// call adds another bot to the scene.
AutoPlayer& addBot(GameWorld& w, const char* skill) {
  return *w.scene().createNode("AutoPlayer")->addComponent<AutoPlayer>(7, *BotSkill::named(skill));
}

// The result points into the given vector, so callers keep the list in a local for as long as they
// use it; null means the type has no line.
const AutoPlayer::Offer* find(const std::vector<AutoPlayer::Offer>& offers, RewardedType type) {
  const auto it = std::find_if(offers.begin(), offers.end(), [type](const auto& o) { return o.type == type; });
  return it == offers.end() ? nullptr : &*it;
}

bool advertShown(GameWorld& w) { return w.foregroundNode("/Foreground/Advert").activeSelf(); }

TEST(AutoPlayerOffers, ASkillThatTakesNoOffersConsidersNoneAndOneThatDoesFindsEach) {
  auto w = GameWorld::withLocalSdk(settings());
  w->world().stepSeconds(5.5);  // a video loaded and the offers refreshed
  // Shows that an offer could be taken now, so the empty lists below come from the skills and not
  // from a missing video.
  ASSERT_TRUE(w->menu().upgradeBallAdButton->interactable());
  EXPECT_TRUE(addBot(*w, "expert").offers(w->game()).empty());
  EXPECT_TRUE(addBot(*w, "novice").offers(w->game()).empty());

  // The world is not stepped between the bots, so all three judge the same menu. A line is
  // expected for each type even when its offer cannot be taken; open and wanted tell that apart.
  const auto offers = addBot(*w, "casual").offers(w->game());
  for (RewardedType type : {RewardedType::AddBall, RewardedType::Continuous, RewardedType::MultiplyGain,
                            RewardedType::MassiveMultiplier, RewardedType::Freeze})
    EXPECT_TRUE(find(offers, type)) << rewardedTypeName(type) << " has a line";
  const AutoPlayer::Offer& upgrade = *find(offers, RewardedType::AddBall);
  EXPECT_TRUE(upgrade.open);
  EXPECT_TRUE(upgrade.wanted) << "no coins for the upgrade";
  const engine::Vec2 centre = w->screenCentre("/Canvas/MainMenu/UpgradePanel/UpgradeAd");
  EXPECT_NEAR(upgrade.at.x, centre.x, 1);
  EXPECT_NEAR(upgrade.at.y, centre.y, 1);
  EXPECT_FALSE(find(offers, RewardedType::Freeze)->open) << "not in a match";
}

TEST(AutoPlayerOffers, TheCasualBotTapsTheBubbleWhereItFloatsAndItsVideoOpens) {
  auto w = GameWorld::withLocalSdk(settings());
  GameManager& gm = w->game();
  gm.packRV = true;
  gm.middleGameTime = 0.5f;
  w->world().stepSeconds(1.5);
  w->tapEmpty();
  w->world().stepSeconds(0.6);
  // Both shooters are frozen before the wait, so their shots do not decide the match while the
  // bubble comes.
  gm.levelManager->playerScript->FreezeState(true);
  gm.levelManager->iaScript->FreezeState(true);
  // Waits at most 120 frames and ends early once the bubble exists; the assertion after the
  // further 1.5 seconds also catches one that has gone again.
  for (int i = 0; i < 120 && !gm.bubbleGameobject; ++i) w->world().stepFrames(1);
  w->world().stepSeconds(1.5);  // into the middle of the screen
  ASSERT_TRUE(gm.bubbleGameobject);
  const BubbleRV& bubble = *gm.bubbleGameobject;
  // Added only now, so the bot takes no part in the setup. Its offers are read before another
  // frame runs, while the bubble is still where the expected point is computed.
  AutoPlayer& bot = addBot(*w, "casual");
  const auto offers = bot.offers(gm);
  const AutoPlayer::Offer& offer = *find(offers, RewardedType::MassiveMultiplier);
  EXPECT_TRUE(offer.open);
  EXPECT_TRUE(offer.wanted);
  // The bubble's position is in the world, so it goes through the camera to compare with the
  // offer's screen point.
  const engine::Vec3 p = engine::SceneRenderer::findCamera(w->scene())->worldToScreenPoint(bubble.node().position());
  EXPECT_NEAR(offer.at.x, p.x, 1);
  EXPECT_NEAR(offer.at.y, p.y, 1);

  for (int i = 0; i < 600 && !advertShown(*w); ++i) w->world().stepFrames(1);
  ASSERT_TRUE(advertShown(*w));
  // An open advert alone does not tell which offer led to it; the recorded type does.
  EXPECT_EQ(KelpraManager::actualRewarded, RewardedType::MassiveMultiplier);
  EXPECT_GE(bot.offersTaken(), 1);
}

}  // namespace
