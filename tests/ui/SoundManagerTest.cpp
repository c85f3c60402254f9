// The game's sounds in the shipped scene: every source has a clip, each game event plays its
// sound, the frequent ones are rate-limited, sound off silences all of them, and a busy match
// with the music on does not clip.
#include <gtest/gtest.h>

#include <functional>

#include "arena/LevelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "monetisation/KelpraManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "ui/MenuManager.h"
#include "support/GameWorld.h"
#include "ui/SoundManager.h"

namespace {

using support::GameWorld;

SoundManager& sounds(GameWorld& w) { return *w.game().soundScript; }
// The music loop starts in the first frame; counts are taken after it.
void startUp(GameWorld& w) { w.world().stepFrames(1); }
// Counts the starts of all clips together, music included, so the tests compare it with a value
// taken just before the event.
int plays(GameWorld& w) { return w.world().audio().playCount(); }

TEST(Sounds, EverySourceHasAClipAndEachEventPlaysOnceUntilItsSourceIsFree) {
  GameWorld w;
  startUp(w);
  SoundManager& s = sounds(w);
  // Pointers to the manager's own references, checked for being set before they are followed. The
  // music is checked apart below, as it is not held to the no-loop rule.
  for (const auto* source : {&s.popSound, &s.popSoundIA, &s.xSound, &s.xSoundIA, &s.winSound, &s.loseSound,
                             &s.clickSound, &s.shotSound, &s.shotSoundIA, &s.collectSound, &s.purchaseSound,
                             &s.coinSound, &s.popupSound, &s.alarmSound, &s.rewardSound}) {
    ASSERT_TRUE(*source);
    EXPECT_FALSE((*source)->loop());
    ASSERT_TRUE((*source)->clip());
    EXPECT_GT((*source)->clip()->duration(), 0.01);
    // Made on first use (the test's device is silent), with the length it was given.
    EXPECT_EQ((*source)->clip()->samples().size(), (*source)->clip()->frameCount());
  }
  ASSERT_TRUE(s.music && s.music->clip());
  EXPECT_EQ(s.music->clip()->samples().size(), s.music->clip()->frameCount());
  // Each row names a play method through a member pointer, so a new sound needs only a row here to
  // go through the same flood.
  const struct {
    const char* event;
    void (SoundManager::*play)();
  } events[] = {{"win", &SoundManager::PlayWinSound},           {"lose", &SoundManager::PlayLoseSound},
                {"click", &SoundManager::PlayClickSound},       {"gate", &SoundManager::PlayPlayerXSound},
                {"opponent's gate", &SoundManager::PlayIAXSound}, {"shot", &SoundManager::PlayPlayerShotSound},
                {"opponent's shot", &SoundManager::PlayIAShotSound}, {"ball home", &SoundManager::PlayCollectSound},
                {"purchase", &SoundManager::PlayPurchaseSound}, {"coin", &SoundManager::PlayCoinSound},
                {"popup", &SoundManager::PlayPopupSound},       {"alarm", &SoundManager::PlayAlarmSound},
                {"reward", &SoundManager::PlayRewardSound}};
  for (const auto& e : events) {
    SCOPED_TRACE(e.event);
    const int before = plays(w);
    // No frame is stepped between the 20 calls, so the source is still busy after the first and
    // the other 19 must add nothing.
    for (int i = 0; i < 20; ++i) (s.*e.play)();  // a flood in one frame
    EXPECT_EQ(plays(w), before + 1);
    w.world().stepSeconds(1.2);  // every clip is over
    (s.*e.play)();
    // One start from the flood and one from this call. The next row begins without any time
    // passing, so two neighbouring events sharing one source would fail there.
    EXPECT_EQ(plays(w), before + 2);
  }
}

TEST(Sounds, FrequentSoundsKeepTheirGapEvenWhenTheClipHasEnded) {
  const struct {
    const char* sound;
    float SoundManager::*gap;
    void (SoundManager::*play)();
    void (SoundManager::*other)();  // a sound with a gap of its own
  } cases[] = {{"gate", &SoundManager::gateSoundGap, &SoundManager::PlayPlayerXSound, &SoundManager::PlayIAXSound},
               {"shot", &SoundManager::shotSoundGap, &SoundManager::PlayPlayerShotSound, &SoundManager::PlayIAShotSound},
               {"ball home", &SoundManager::collectSoundGap, &SoundManager::PlayCollectSound, &SoundManager::PlayCoinSound},
               {"coin", &SoundManager::coinSoundGap, &SoundManager::PlayCoinSound, &SoundManager::PlayCollectSound}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    // A fresh world for each row keeps a changed gap and the time of the last play from reaching
    // the next one.
    GameWorld w;
    startUp(w);
    SoundManager& s = sounds(w);
    // With a gap of 0.5 s, the play at 0 s counts, the one at 0.2 s is refused and the one at 0.6
    // s counts. The refused play must not restart the gap: measured from 0.2 s, only 0.4 s would
    // have passed and the last play would fail.
    s.*c.gap = 0.5f;
    const int before = plays(w);
    (s.*c.play)();
    w.world().stepSeconds(0.2);  // the sound is over, the gap is not
    (s.*c.play)();
    EXPECT_EQ(plays(w), before + 1);
    (s.*c.other)();
    // The other sound is played at the same moment the first was refused, which shows that a gap
    // holds back its own sound alone.
    EXPECT_EQ(plays(w), before + 2);
    w.world().stepSeconds(0.4);
    (s.*c.play)();
    EXPECT_EQ(plays(w), before + 3);
  }
}

// How often the clip of `source` has been started.
int playsOf(GameWorld& w, const engine::Ref<engine::AudioSource>& source) {
  // Counted by clip, not by source, so the source must have its clip set, and sources sharing a
  // clip would share a count.
  return w.world().audio().playCount(*source->clip());
}

TEST(Sounds, EachGameEventPlaysItsOwnSound) {
  using Source = engine::Ref<engine::AudioSource> SoundManager::*;
  // Rows with `plays` false check that an event leaves a sound alone. The same event may stand in
  // two rows, as the failed video does: it opens the popup but must not play the reward.
  const struct {
    const char* event;
    std::function<void(GameWorld&)> act;
    Source sound;
    bool plays;
  } cases[] = {
      {"the player fires", [](GameWorld& w) {
         w.tapEmpty();
         w.world().stepSeconds(0.6);
         w.world().press({540, 700});
         w.world().drag({545, 700}, 2);
         w.world().release();
         w.world().stepSeconds(0.5);
       }, &SoundManager::shotSound, true},
      {"the opponent fires", [](GameWorld& w) {
         // The player never presses here, so the shots heard within the 4 seconds are the
         // opponent's own.
         w.tapEmpty();
         w.world().stepSeconds(4);
       }, &SoundManager::shotSoundIA, true},
      {"a player's ball comes home", [](GameWorld& w) {
         // The ball is created and handed straight back, which raises the event without waiting
         // for a flight through the arena.
         Player& player = *w.game().levelManager->playerScript;
         player.BallReturned(player.CreateBall(player.node().position(), {0, 1, 0}));
       }, &SoundManager::collectSound, true},
      {"an opponent's ball comes home", [](GameWorld& w) {
         // The same `BallReturned` on the opponent's side: the collect sound belongs to the
         // player's balls only.
         Player& ia = *w.game().levelManager->iaScript;
         ia.BallReturned(ia.CreateBall(ia.node().position(), {0, -1, 0}));
       }, &SoundManager::collectSound, false},
      {"a bigger volley is bought", [](GameWorld& w) { w.game().PayToUpgradeBallLevel(); },
       &SoundManager::purchaseSound, true},
      {"a won gain counts up", [](GameWorld& w) {
         w.tapEmpty();
         w.world().stepSeconds(0.6);
         w.game().levelManager->MoveCentralBar(100);
         w.game().levelManager->MoveCentralBar(1);
         // The gain is multiplied only once the win screen is up, and the 0.3 s after it give the
         // count time to be heard.
         for (int i = 0; i < 300 && !w.menu().winMenu->activeSelf(); ++i) w.world().stepFrames(1);
         w.menu().GainMultiplied();
         w.world().stepSeconds(0.3);
       }, &SoundManager::coinSound, true},
      {"coins are spent", [](GameWorld& w) { w.game().ChangeMonay(-40); }, &SoundManager::coinSound, false},
      {"the settings open", [](GameWorld& w) { w.tapNode("/Canvas/MainMenu/SettingButton"); },
       &SoundManager::popupSound, true},
      {"a video fails", [](GameWorld&) { KelpraManager::RewardedCallback(false); }, &SoundManager::popupSound, true},
      {"a video fails", [](GameWorld&) { KelpraManager::RewardedCallback(false); }, &SoundManager::rewardSound, false},
      {"a video pays", [](GameWorld&) {
         // The kind of reward is set first, as the callback's argument only says whether the video
         // paid.
         KelpraManager::actualRewarded = RewardedType::Continuous;
         KelpraManager::RewardedCallback(true);
       }, &SoundManager::rewardSound, true},
      {"the last chance is offered", [](GameWorld& w) {
         w.tapEmpty();
         // No frame is stepped after this, so the alarm has to start as soon as the sequence does.
         w.game().startSequence(w.game().ShowLastChanceRV());
       }, &SoundManager::alarmSound, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    // The stored coins are there before the world starts, enough for the upgrade to be bought and
    // for 40 to be spent.
    GameWorld w([](engine::MemoryStore& store) { store.setInt("Monay", 100000); });
    startUp(w);
    const engine::Ref<engine::AudioSource>& source = sounds(w).*c.sound;
    const int before = playsOf(w, source);
    c.act(w);
    // A stream of shots or a counting gain may start its clip several times, so a sound that plays
    // is checked with at least one start, while silence is checked exactly.
    if (c.plays)
      EXPECT_GE(playsOf(w, source), before + 1);
    else
      EXPECT_EQ(playsOf(w, source), before);
  }
}

TEST(Sounds, ABusyMatchWithTheMusicOnStaysBelowFullScale) {
  GameWorld w([](engine::MemoryStore& store) { store.setInt("BallLevel", 40); });
  // Switched on before the first frame so that the music's start is part of the mix.
  w.world().audio().keepMix();
  startUp(w);
  w.tapEmpty();
  ASSERT_TRUE(w.game().gameOn);
  w.game().ActivateContinuousOnce();  // the fastest stream the player can have
  int seconds = 0;
  for (; seconds < 30 && w.game().gameOn; ++seconds) {
    w.world().press({540, 700});
    // The aim sweeps across five positions, 40 apart: seconds 0 to 4 drag to x = 460, 500, 540,
    // 580 and 620, then it starts over.
    w.world().drag({540.0f + 40.0f * static_cast<float>(seconds % 5 - 2), 700}, 2);
    w.world().release();
    w.world().stepSeconds(1.0);
  }
  const double peak = w.world().audio().mixPeak(w.scene().time().realtimeSinceStartup());
  RecordProperty("mixPeak", std::to_string(peak));
  RecordProperty("seconds", seconds);
  RecordProperty("sounds", plays(w));
  // The upper bound on the peak means little for a quiet match, so the number of sounds and a
  // lowest peak are checked along with it.
  EXPECT_GE(plays(w), 60) << "not a busy match";
  EXPECT_GT(peak, 0.2) << "the match made hardly a sound";
  EXPECT_LT(peak, 1.0) << "the sounds clip when they meet";
}

TEST(Sounds, AButtonClicksAMatchEndsWithAStingAndSoundOffSilencesThem) {
  // Sound off goes through the same steps with every expected increase at 0, so a sound that skips
  // the setting shows up here.
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "sound on" : "sound off");
    GameWorld w([on](engine::MemoryStore& store) { store.setInt("Sound", on ? 1 : 0); });
    startUp(w);
    int before = plays(w);
    w.node("/Canvas/MainMenu/SettingButton").getComponent<engine::Button>()->click();
    EXPECT_EQ(plays(w), before + (on ? 2 : 0)) << "the click and the settings opening";
    // Time passes and `before` is taken anew ahead of each event, so a sound still playing from
    // the last one neither blocks nor adds to the next count.
    w.world().stepSeconds(0.5);
    before = plays(w);
    w.game().GameLose();
    EXPECT_EQ(plays(w), before + (on ? 1 : 0)) << "the lose sting";
    w.world().stepSeconds(1.5);
    before = plays(w);
    w.game().GameWin();
    EXPECT_EQ(plays(w), before + (on ? 1 : 0)) << "the win sting";
    w.world().stepSeconds(2.0);
    before = plays(w);
    SoundManager& s = sounds(w);
    for (void (SoundManager::*play)() :
         {&SoundManager::PlayPlayerXSound, &SoundManager::PlayPlayerPopSound, &SoundManager::PlayPlayerShotSound,
          &SoundManager::PlayIAShotSound, &SoundManager::PlayCollectSound, &SoundManager::PlayPurchaseSound,
          &SoundManager::PlayCoinSound, &SoundManager::PlayPopupSound, &SoundManager::PlayAlarmSound,
          &SoundManager::PlayRewardSound})
      (s.*play)();
    // Ten methods are called in one frame and each must get through, so the number has to follow
    // the list above.
    EXPECT_EQ(plays(w), before + (on ? 10 : 0)) << "the other sounds";
  }
}

}  // namespace
