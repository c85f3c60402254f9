// The language choice in the shipped scene: Chinese by default; the settings' language button
// switches every text on screen, the ones the menus make in code included, stores the choice and
// a new start comes up in it; a stored language without a table falls back to Chinese.
#include <gtest/gtest.h>

#include "engine/data/TextTable.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"

namespace {

using support::GameWorld;

std::string textOf(GameWorld& w, const std::string& path) { return w.node(path).getComponent<engine::Text>()->text(); }

struct Shown {
  const char* path;
  const char* zh;
  const char* en;
};
const Shown kShown[] = {
    {"/Canvas/SettingMenu/Panel/Title", "设置", "Settings"},
    {"/Canvas/MainMenu/LevelBadge/LevelText", "关卡 1", "Level 1"},
    {"/Canvas/MainMenu/UpgradePanel/BallNumberText", "3 球", "3 balls"},
    {"/Canvas/MainMenu/UpgradePanel/GetMoreBallText", "获取更多球", "Get more balls"},
    {"/Canvas/SettingMenu/Panel/Music/Caption", "音乐", "Music"},
    {"/Canvas/SettingMenu/Panel/Language/Caption", "语言：中文", "Language: English"},
    {"/Canvas/WinMenu/Title", "胜利!", "Victory!"},
};

void expectShown(GameWorld& w, bool english) {
  for (const Shown& s : kShown) EXPECT_EQ(textOf(w, s.path), english ? s.en : s.zh) << s.path;
  const std::string pause = w.foregroundNode("/Foreground/PauseScreen/Title").getComponent<engine::Text>()->text();
  EXPECT_EQ(pause, english ? "Paused" : "已暂停");
}

TEST(Language, ChineseByDefaultTheButtonSwitchesEveryTextAndTheChoiceIsKept) {
  {
    GameWorld w;
    w.world().stepFrames(1);
    expectShown(w, false);
    w.tapNode("/Canvas/MainMenu/SettingButton");
    w.world().stepSeconds(1);
    w.tapNode("/Canvas/SettingMenu/Panel/Language");
    w.world().stepFrames(1);
    expectShown(w, true);
    EXPECT_EQ(w.store().getString("Language", ""), "en");
  }
  {
    GameWorld w([](engine::MemoryStore& store) { store.setString("Language", "en"); });
    w.world().stepFrames(1);
    expectShown(w, true);
    w.tapNode("/Canvas/MainMenu/SettingButton");
    w.world().stepSeconds(1);
    w.tapNode("/Canvas/SettingMenu/Panel/Language");
    w.world().stepFrames(1);
    expectShown(w, false);
    EXPECT_EQ(w.store().getString("Language", ""), "zh");
  }
}

TEST(Language, AStoredLanguageWithoutATableFallsBackToChinese) {
  GameWorld w([](engine::MemoryStore& store) { store.setString("Language", "tlh"); });
  w.world().stepFrames(1);
  EXPECT_EQ(engine::TextTable::shared().language(), "zh");
  expectShown(w, false);
}

}  // namespace
