// What the player sees of the local publisher services and the pause screen: full-screen screens
// cover the whole game, the banner only the strip at the foot of the main screen. With
// TUGSHOT_PICTURES=DIR the pictures are kept (the ones in docs/ come from here).
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "monetisation/LocalPublisherSdk.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "support/NearColor.h"

namespace {

using monetisation::LocalSdkSettings;
using support::GamePicture;
using support::GameWorld;

const engine::Color kAdvertBackground = engine::Color::rgb(0x0B, 0x12, 0x24);
const engine::Color kBanner = engine::Color::rgb(0xF8, 0xFA, 0xFC);

LocalSdkSettings settings() {
  LocalSdkSettings s;
  s.rewardedLoadSeconds = 4;
  s.rewardedFillRate = 1;
  s.interstitialConditions = {-1, -1, -1, -1};
  return s;
}

// A corner of the picture, bottom-left: the letterbox-free foot of the screen.
engine::Color foot(GamePicture& picture) { return picture.target().pixel(8, GamePicture::kHeight - 8); }

TEST(AdvertPictures, FullScreenAdvertsCoverTheGameAndTheBannerOnlyTheFootOfTheMainScreen) {
  auto w = GameWorld::withLocalSdk(settings());
  GamePicture picture(*w);
  w->world().stepSeconds(3);  // the main screen has opened
  picture.take("banner-main-screen");
  EXPECT_TRUE(support::nearColor(foot(picture), kBanner));
  const engine::Color aboveBanner = picture.target().pixel(8, GamePicture::kHeight - 80);
  EXPECT_FALSE(support::nearColor(aboveBanner, kBanner)) << "the banner is a strip, the game shows above it";

  w->world().stepSeconds(2.5);  // a video loaded and the offer refreshed
  w->tapNode("/Canvas/MainMenu/UpgradePanel/UpgradeAd");
  w->world().stepSeconds(6.3);
  picture.take("rewarded-mid-video");
  EXPECT_TRUE(support::nearColor(foot(picture), kAdvertBackground));

  w->world().stepSeconds(9);
  w->tapForeground("/Foreground/Advert/Close");
  KelpraManager::ShowInterstitial();
  w->world().stepSeconds(5.2);
  picture.take("interstitial-close-button");
  EXPECT_TRUE(support::nearColor(foot(picture), kAdvertBackground));
}

TEST(AdvertPictures, TheConsentScreensAndThePauseScreenDimTheWholeGame) {
  LocalSdkSettings s = settings();
  s.gdprApplicable = true;
  auto w = GameWorld::withLocalSdk(s);
  GamePicture picture(*w);
  w->world().stepFrames(1);
  picture.take("consent-banner");
  w->tapForeground("/Foreground/ConsentBanner/Sheet/Accept");
  KelpraManager::ShowGDPRSettings();
  w->world().stepFrames(1);
  picture.take("consent-settings");
  w->tapForeground("/Foreground/ConsentSettings/Panel/Close");

  w->tapEmpty();
  w->world().stepSeconds(0.6);
  w->world().press({540, 900});
  w->world().release();
  w->world().stepSeconds(0.4);
  GamePicture plain(*w);
  plain.take("match");
  w->world().pressKey("escape");
  picture.take("pause-screen");
  const engine::Color under = plain.target().pixel(270, 700), over = picture.target().pixel(270, 700);
  EXPECT_LT(over.r + over.g + over.b, under.r + under.g + under.b) << "the match shows dimmed under the pause screen";
}

}  // namespace
