// The game's sounds in the shipped scene: every source has a clip, the stings and clicks play on
// their events, gate blips are rate-limited, and sound off silences all of them.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/SoundManager.h"

namespace {

using support::GameWorld;

SoundManager& sounds(GameWorld& w) { return *w.game().soundScript; }
// The music loop starts in the first frame; counts are taken after it.
void startUp(GameWorld& w) { w.world().stepFrames(1); }
int plays(GameWorld& w) { return w.world().audio().playCount(); }

TEST(Sounds, EverySourceHasAClipAndEachEventPlaysOnceUntilItsSourceIsFree) {
  GameWorld w;
  startUp(w);
  SoundManager& s = sounds(w);
  for (const auto* source : {&s.popSound, &s.popSoundIA, &s.xSound, &s.xSoundIA, &s.winSound, &s.loseSound, &s.clickSound}) {
    ASSERT_TRUE(*source);
    EXPECT_FALSE((*source)->loop());
    ASSERT_TRUE((*source)->clip());
    EXPECT_GT((*source)->clip()->duration(), 0.01);
  }
  const struct {
    const char* event;
    void (SoundManager::*play)();
  } events[] = {{"win", &SoundManager::PlayWinSound}, {"lose", &SoundManager::PlayLoseSound},
                {"click", &SoundManager::PlayClickSound}, {"gate", &SoundManager::PlayPlayerXSound},
                {"opponent's gate", &SoundManager::PlayIAXSound}};
  for (const auto& e : events) {
    SCOPED_TRACE(e.event);
    const int before = plays(w);
    for (int i = 0; i < 20; ++i) (s.*e.play)();  // a flood in one frame
    EXPECT_EQ(plays(w), before + 1);
    w.world().stepSeconds(1.2);  // every clip is over
    (s.*e.play)();
    EXPECT_EQ(plays(w), before + 2);
  }
}

TEST(Sounds, GateBlipsKeepTheirGapEvenWhenTheClipHasEnded) {
  GameWorld w;
  startUp(w);
  SoundManager& s = sounds(w);
  s.gateSoundGap = 0.5f;
  const int before = plays(w);
  s.PlayPlayerXSound();
  w.world().stepSeconds(0.2);  // the blip is over, the gap is not
  s.PlayPlayerXSound();
  EXPECT_EQ(plays(w), before + 1);
  s.PlayIAXSound();  // the other side has a gap of its own
  EXPECT_EQ(plays(w), before + 2);
  w.world().stepSeconds(0.4);
  s.PlayPlayerXSound();
  EXPECT_EQ(plays(w), before + 3);
}

TEST(Sounds, AButtonClicksAMatchEndsWithAStingAndSoundOffSilencesThem) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "sound on" : "sound off");
    GameWorld w([on](engine::MemoryStore& store) { store.setInt("Sound", on ? 1 : 0); });
    startUp(w);
    int before = plays(w);
    w.node("/Canvas/MainMenu/SettingButton").getComponent<engine::Button>()->click();
    EXPECT_EQ(plays(w), before + (on ? 1 : 0)) << "the click";
    w.world().stepSeconds(0.5);
    before = plays(w);
    w.game().GameLose();
    EXPECT_EQ(plays(w), before + (on ? 1 : 0)) << "the lose sting";
    w.world().stepSeconds(1.5);
    before = plays(w);
    w.game().GameWin();
    EXPECT_EQ(plays(w), before + (on ? 1 : 0)) << "the win sting";
    for (int i = 0; i < 5; ++i) sounds(w).PlayPlayerXSound(), sounds(w).PlayPlayerPopSound();
    w.world().stepSeconds(2.0);
  }
}

}  // namespace
