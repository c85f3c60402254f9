/*
 * Swaps the contents of one scene for a file from an indexed build list: at once, after the
 * current frame, or after a background read. Each route ends in replace(), which clears the scene,
 * builds the new nodes and reports the index. A document left by keepFileRead() stands in for the
 * file at the next load of that index. Background loads only read and parse on the other thread;
 * frameUpdate() picks up the result and schedules the swap.
 */
#include "engine/loader/SceneManager.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/loader/SceneLoader.h"

namespace engine {

SceneManager::~SceneManager() {
  // A load still running reads through the loader: let it finish before anything goes.
  if (pending_ && pending_->parsed_.valid()) pending_->parsed_.wait();
}

void SceneManager::setBuildList(SceneLoader& loader, std::vector<Entry> scenes) {
  loader_ = &loader;
  scenes_ = std::move(scenes);
  read_.reset();
  readIndex_ = -1;
}

void SceneManager::keepFileRead(int index, nlohmann::json doc) {
  entry(index);  // throws on an index outside the build list
  readIndex_ = index;
  read_ = std::make_shared<const nlohmann::json>(std::move(doc));
}

// Hands the document over once, so a second load of the scene reads the file. If scene 2 is kept
// and scene 1 asked for, the result is null and the document stays for scene 2.
std::shared_ptr<const nlohmann::json> SceneManager::takeFileRead(int index) {
  if (index != readIndex_) return nullptr;
  readIndex_ = -1;
  return std::move(read_);
}

ParsedFile SceneManager::read(const SceneLoader& loader, const std::string& file, const nlohmann::json* doc) {
  return doc ? loader.parseScene(*doc, file) : loader.readScene(file);
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::activeSceneName() const { return active_ < 0 ? std::string() : scenes_[active_].name; }

const SceneManager::Entry& SceneManager::entry(int index) const {
  if (!loader_ || index < 0 || index >= sceneCount())
    throw std::out_of_range("no scene with build index " + std::to_string(index) + " (the build list holds " +
                            std::to_string(sceneCount()) + ")");
  return scenes_[static_cast<size_t>(index)];
}

void SceneManager::replace(int index, const ParsedFile& parsed) {
  Node& root = scene_.root();
  while (root.childCount() > 0) scene_.destroyImmediate(*root.child(root.childCount() - 1));
  // Set before the build, so hooks run by the new nodes already see the new scene as active.
  active_ = index;
  loader_->buildScene(scene_, parsed);
  if (onLoaded_) onLoaded_(index);
}

void SceneManager::loadSceneNow(int index) {
  const std::string& file = entry(index).file;
  // The file is read and parsed before replace() starts, so an error there leaves the current
  // scene standing.
  replace(index, read(*loader_, file, takeFileRead(index).get()));
}

void SceneManager::loadSceneNow(int index, const ParsedFile& parsed) {
  entry(index);  // throws on an index outside the build list
  replace(index, parsed);
}

void SceneManager::loadScene(int index) {
  // A bad index throws here, to the caller; reading the file waits until the frame is over.
  const std::string file = entry(index).file;
  scene_.callAfterFrame([this, index, file] { replace(index, read(*loader_, file, takeFileRead(index).get())); });
}

void SceneManager::loadScene(std::string_view name) {
  const int index = buildIndexOf(name);
  if (index < 0) throw std::out_of_range("no scene named \"" + std::string(name) + "\" in the build list");
  loadScene(index);
}

std::shared_ptr<SceneManager::Operation> SceneManager::loadSceneAsync(int index) {
  // One background load at a time: while one is pending, its operation is returned whatever index
  // is asked for.
  if (pending_) return pending_;
  const std::string file = entry(index).file;
  auto op = std::make_shared<Operation>();
  op->index_ = index;
  // The worker gets its own copies of the pointer, file name and document, so it touches no member
  // of the manager.
  const SceneLoader* loader = loader_;
  op->parsed_ = std::async(std::launch::async,
                           [loader, file, doc = takeFileRead(index)] { return read(*loader, file, doc.get()); });
  pending_ = op;
  return op;
}

void SceneManager::frameUpdate(float, float) {
  if (!pending_ || !pending_->parsed_.valid()) return;
  if (waitForLoads_) pending_->parsed_.wait();
  if (pending_->parsed_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() empties the future, so the valid() test above turns away further updates until the
  // callback has run.
  auto parsed = std::make_shared<ParsedFile>(pending_->parsed_.get());  // rethrows a load error
  scene_.callAfterFrame([this, parsed] {
    // Cleared before replace(), so a hook or onLoaded_ can already start the next background load.
    std::shared_ptr<Operation> op = std::move(pending_);
    pending_.reset();
    replace(op->index_, *parsed);
    op->done_ = true;
  });
}

}  // namespace engine
