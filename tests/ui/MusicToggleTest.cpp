// The music switch in the shipped scene: the loop plays from start-up, the settings button flips
// it and the choice is kept under its own key, apart from the sound setting.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/MusicToggle.h"
#include "ui/SoundManager.h"

namespace {

using support::GameWorld;

constexpr const char* kMusicButton = "/Canvas/SettingMenu/Panel/Music";
constexpr const char* kMusicIcon = "/Canvas/SettingMenu/Panel/Music/MusicIcon";

engine::AudioSource& music(GameWorld& w) { return *w.game().soundScript->music; }

TEST(Music, LoopsFromStartUpAndTheSettingsButtonStoresItsOwnChoice) {
  GameWorld w;
  w.world().stepSeconds(20);  // longer than the loop
  ASSERT_TRUE(music(w).loop());
  EXPECT_TRUE(music(w).isPlaying());
  EXPECT_TRUE(w.node(kMusicIcon).activeSelf());

  w.menu().OpenSettingMenu();
  w.world().stepFrames(1);
  w.tapNode(kMusicButton);
  EXPECT_FALSE(music(w).isPlaying());
  EXPECT_FALSE(w.node(kMusicIcon).activeSelf());
  EXPECT_EQ(w.store().getInt(MusicToggle::kKey, -1), 0);
  EXPECT_EQ(w.store().getInt("Sound", 1), 1) << "the sounds keep their own setting";
  EXPECT_TRUE(w.game().soundActived);

  w.tapNode(kMusicButton);
  EXPECT_TRUE(music(w).isPlaying());
  EXPECT_EQ(w.store().getInt(MusicToggle::kKey, -1), 1);
}

TEST(Music, AStoredOffKeepsItQuietFromStartUp) {
  GameWorld w([](engine::MemoryStore& s) { s.setInt(MusicToggle::kKey, 0); });
  w.world().stepSeconds(1);
  EXPECT_FALSE(music(w).isPlaying());
  EXPECT_FALSE(w.node(kMusicIcon).activeSelf());
}

}  // namespace
