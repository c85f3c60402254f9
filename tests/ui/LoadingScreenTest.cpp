// The boot scene: its caption pulses, it loads the game scene in the background after its wait,
// and the switch leaves only the game scene.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/loader/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "support/GameWorld.h"
#include "ui/LoadingScreenManager.h"

using support::GameWorld;

TEST(LoadingScreen, TheBootSceneLoadsTheGameSceneAfterItsWaitAndGoes) {
  GameWorld w;
  auto& scenes = w.scene().system<engine::SceneManager>();
  scenes.setWaitForLoads(true);
  scenes.loadSceneNow(GameContent::kBootIndex);
  EXPECT_EQ(scenes.activeSceneName(), "BootScene");
  EXPECT_EQ(GameManager::instance.get(), nullptr);
  auto* loading = w.scene().find("/LoadingScreen")->getComponent<LoadingScreenManager>();
  ASSERT_NE(loading, nullptr);
  const engine::Ref<engine::Text> caption = loading->loadingText;
  EXPECT_EQ(loading->sceneIndex, GameContent::kGameIndex);

  w.world().stepSeconds(loading->waitTime * 0.5);
  EXPECT_LT(caption->alpha(), 1.0f);  // the caption fades out and back
  EXPECT_EQ(scenes.activeSceneName(), "BootScene");
  w.world().stepSeconds(loading->waitTime * 0.5 + 0.05);
  EXPECT_EQ(scenes.activeSceneName(), "GameScene");
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_EQ(w.scene().find("/LoadingScreen"), nullptr);
  EXPECT_FALSE(caption);
  EXPECT_TRUE(w.node("/Canvas/MainMenu").activeInHierarchy());
  w.world().stepSeconds(1);
  EXPECT_EQ(scenes.activeSceneName(), "GameScene");  // it loads once
}

TEST(LoadingScreen, WithNoWaitTheLoadStartsInTheSequencesFirstStep) {
  GameWorld w;
  auto& scenes = w.scene().system<engine::SceneManager>();
  scenes.setWaitForLoads(true);
  scenes.loadSceneNow(GameContent::kBootIndex);
  // A second loading screen, made in code with no wait, loading the tween demo.
  engine::Node* node = w.scene().createNode("Quick");
  node->setActive(false);
  auto* quick = node->addComponent<LoadingScreenManager>();
  quick->waitTime = 0;
  quick->sceneIndex = GameContent::kTweenDemoIndex;
  quick->loadingText = w.scene().find("/Canvas/LoadingText")->getComponent<engine::Text>();
  node->setActive(true);
  w.world().stepFrames(1);
  EXPECT_EQ(scenes.activeSceneName(), "TweenDemo");
}

TEST(LoadingScreen, ScenesAreFoundByNameAndABadIndexIsNamed) {
  GameWorld w;
  auto& scenes = w.scene().system<engine::SceneManager>();
  EXPECT_EQ(scenes.buildIndexOf("GameScene"), GameContent::kGameIndex);
  EXPECT_EQ(scenes.buildIndexOf("BootScene"), GameContent::kBootIndex);
  EXPECT_EQ(scenes.buildIndexOf("Nowhere"), -1);
  EXPECT_THROW(scenes.loadScene("Nowhere"), std::out_of_range);
  EXPECT_THROW(scenes.loadSceneAsync(7), std::out_of_range);
  // A reload by name replaces the game scene at the end of the frame: a fresh game manager.
  const int before = GameManager::instance->instanceId();
  scenes.loadScene("GameScene");
  EXPECT_EQ(GameManager::instance->instanceId(), before);
  w.world().stepFrames(1);
  ASSERT_NE(GameManager::instance.get(), nullptr);
  EXPECT_NE(GameManager::instance->instanceId(), before);
  EXPECT_EQ(scenes.activeSceneName(), "GameScene");
}
