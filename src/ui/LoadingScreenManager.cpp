#include "ui/LoadingScreenManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/loader/SceneManager.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/Text.h"
#include "ui/LanguageToggle.h"

void LoadingScreenManager::describe(engine::Fields& f) {
  f.field("sceneIndex", sceneIndex);
  f.field("waitTime", waitTime);
  f.ref("loadingText", loadingText);
  f.check("loadingText", static_cast<bool>(loadingText), "must name the loading caption");
  f.check("sceneIndex", [this] { return sceneIndex >= 0; }, "must be a build index (0 or more)");
}

void LoadingScreenManager::awake() {
  LanguageToggle::ApplyStored(scene().store());
  startSequence(LoadingScene(sceneIndex));
  scene().system<engine::TweenManager>().fade(*loadingText, 0, 1).setLoops(-1, engine::LoopType::Yoyo);
}

engine::Sequence LoadingScreenManager::LoadingScene(int index) {
  // No wait at all for 0: the load starts in the sequence's first step.
  if (waitTime > 0) co_await engine::wait(waitTime);
  std::shared_ptr<engine::SceneManager::Operation> load;
  try {
    load = scene().system<engine::SceneManager>().loadSceneAsync(index);
  } catch (const std::out_of_range& e) {
    engine::Log::error(node().path(), ": LoadingScreenManager.sceneIndex: ", e.what());
    co_return;
  }
  // Polled once a frame (a loop rather than waitUntil: a capture that owns something must not
  // sit in a co_await expression).
  while (!load->isDone()) co_await engine::nextFrame();
}
