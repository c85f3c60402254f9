#pragma once
// The scenes of a game, by build index and by name, and the switch from one to the next. A
// switch replaces every node of the live scene with the new file's nodes, after the end of the
// frame's destruction; the scene's systems, store, audio, haptics and time carry over.
//
//   auto& scenes = scene.system<SceneManager>();
//   scenes.setBuildList(loader, {{"BootScene", "scenes/boot.json"}, {"GameScene", "scenes/game.json"}});
//   scenes.loadSceneNow(0);                        // at start-up
//   auto load = scenes.loadSceneAsync(1);          // from the boot scene: poll load->isDone()
//   scenes.loadScene("GameScene");                 // a restart, at the end of this frame
//
// A background load reads and parses the file on a worker thread (the loader's registries are
// only read there); once a frame the manager looks whether it is ready, and then builds the nodes
// on the main thread at the end of that frame (headless runs: see setWaitForLoads). A broken
// file throws LoadError from the frame that meets it.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/SceneSystem.h"
#include "engine/data/ParsedFile.h"

namespace engine {

class Scene;
class SceneLoader;

class SceneManager : public SceneSystem {
 public:
  struct Entry {
    std::string name;
    std::string file;  // relative to the loader's data folder
  };

  // The handle of a background load.
  class Operation {
   public:
    // True once the new scene's nodes are in place.
    bool isDone() const { return done_; }
    int buildIndex() const { return index_; }

   private:
    friend class SceneManager;
    int index_ = -1;
    bool done_ = false;
    std::future<ParsedFile> parsed_;
  };

  explicit SceneManager(Scene& scene) : scene_(scene) {}
  ~SceneManager() override;

  // The loader must outlive this manager.
  void setBuildList(SceneLoader& loader, std::vector<Entry> scenes);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  // The build index of the scene called `name`, or -1.
  int buildIndexOf(std::string_view name) const;
  // The scene whose nodes are live (-1 and "" before the first switch).
  int activeSceneIndex() const { return active_; }
  std::string activeSceneName() const;

  // Scene `index`'s file as already read (a check at start-up read it): the next load of that
  // scene parses `doc` instead of reading the file again; later loads read the file.
  void keepFileRead(int index, nlohmann::json doc);

  // Replaces the live nodes at once (outside a frame: at start-up, in tests).
  void loadSceneNow(int index);
  // The same with the scene's file already parsed (or changed in memory by a tool).
  void loadSceneNow(int index, const ParsedFile& parsed);
  // Replaces them at the end of the current frame.
  void loadScene(int index);
  void loadScene(std::string_view name);
  // Starts reading scene `index` in the background; the switch follows in the frame after it is
  // ready. A second request while one runs replaces nothing and returns the running one.
  std::shared_ptr<Operation> loadSceneAsync(int index);

  // Headless runs go faster than the clock: with this set, a background load is always ready at
  // the first poll after it starts (the poll waits for it), so runs repeat frame for frame.
  void setWaitForLoads(bool wait) { waitForLoads_ = wait; }

  // Called after every switch, once the new nodes are in place, with the new build index.
  void setOnLoaded(std::function<void(int)> onLoaded) { onLoaded_ = std::move(onLoaded); }

  void frameUpdate(float scaledSeconds, float realSeconds) override;

 private:
  const Entry& entry(int index) const;
  void replace(int index, const ParsedFile& parsed);
  // Takes the file read kept for scene `index`, if any.
  std::shared_ptr<const nlohmann::json> takeFileRead(int index);
  static ParsedFile read(const SceneLoader& loader, const std::string& file, const nlohmann::json* doc);

  Scene& scene_;
  SceneLoader* loader_ = nullptr;
  std::vector<Entry> scenes_;
  int readIndex_ = -1;
  std::shared_ptr<const nlohmann::json> read_;
  int active_ = -1;
  std::shared_ptr<Operation> pending_;
  std::function<void(int)> onLoaded_;
  bool waitForLoads_ = false;
};

}  // namespace engine
