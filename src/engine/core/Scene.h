#pragma once
// A scene owns its nodes and runs the frame loop:
//   read input -> fixed steps (fixedUpdate on all, then each system's fixed step: the physics
//   step and its contact notifications) -> update on all -> resume timed sequences
//   -> each system's frame update (the tweens) -> lateUpdate on all
//   -> end-of-frame destruction.
// Rendering is the runner's business, after runFrame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"

namespace engine {

class AudioDevice;
class Component;
class Haptics;
class KeyValueStore;
class SequenceScheduler;

class Scene {
 public:
  explicit Scene(std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Node& root() { return *root_; }
  // Creates an active node under `parent` (the root when null).
  Node* createNode(std::string name, Node* parent = nullptr);
  // Finds a node by its path from the root ("/Canvas/MainMenu" or "Canvas/MainMenu").
  Node* find(std::string_view path) const { return path.empty() ? nullptr : root_->find(path); }

  // Destruction at the end of the current frame, or at once. A node takes its subtree along.
  void destroy(Node& node);
  void destroy(Component& component);
  void destroyImmediate(Node& node);
  void destroyImmediate(Component& component);
  // Instead of destroying a node, keeps it for reuse under `shelf`, an inactive node: the subtree
  // goes inactive (sequences stop, onDisable) and its components get onDestroy and leave the
  // frame loop. At the end of the current frame, in turn with the destructions, or at once.
  void retire(Node& node, Node& shelf);
  void retireImmediate(Node& node, Node& shelf);
  // Brings a retired node back under `parent` as a new copy: new (instantiated) instance numbers;
  // references made before read as none; its components join the frame loop after all others,
  // in their order, and go through awake, onEnable and start again. Fields keep their values
  // (references among the subtree's own objects included): resetting them is the caller's.
  void revive(Node& node, Node& parent);

  // Runs one frame of `realSeconds` (clamped, then scaled by the time scale).
  void runFrame(float realSeconds);
  // Runs `work` at the end of the current frame, after its destruction (to rebuild a scene
  // whose nodes were destroyed this frame, say).
  void callAfterFrame(std::function<void()> work) { afterFrame_.push_back(std::move(work)); }

  Time& time() { return time_; }
  Input& input() { return input_; }
  SequenceScheduler& sequences() { return *sequences_; }
  // The scene's system of type T (PhysicsWorld, TweenManager), made on first use with `T(Scene&)`.
  template <class T>
  T& system() {
    const std::size_t index = SceneSystem::typeIndex<T>();
    if (index >= systems_.size()) systems_.resize(index + 1);
    if (!systems_[index]) addSystem(index, std::make_unique<T>(*this));
    return static_cast<T&>(*systems_[index]);
  }
  // Where sounds play and impacts go; shared by the scenes of a run. A fresh scene has a silent
  // device and no haptics. Set them before anything plays.
  AudioDevice& audio() { return *audio_; }
  void setAudio(std::shared_ptr<AudioDevice> audio);
  Haptics& haptics() { return *haptics_; }
  void setHaptics(std::shared_ptr<Haptics> haptics);
  // The persistent key-value store; a fresh scene has an empty in-memory one.
  KeyValueStore& store() { return *store_; }
  void setStore(std::shared_ptr<KeyValueStore> store);

  // Whether a runner draws this scene's frames (true unless told otherwise). A headless run that
  // takes no picture says not, and what only a picture needs is then not kept (where a trail's
  // node went).
  bool drawn() const { return drawn_; }
  void setDrawn(bool drawn) { drawn_ = drawn; }

  // Components in creation order, with gaps for destroyed ones until the end of the frame.
  size_t componentSlots() const { return registry_.size(); }

  // The per-frame hooks, each with its list of the components that override it.
  enum class Hook { FixedUpdate, Update, LateUpdate };

 private:
  friend class Node;
  friend class Component;
  void addSystem(std::size_t index, std::unique_ptr<SceneSystem> system);
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  // Puts a component that may now start in the start list, in creation order.
  void awaitStart(Component& c);
  void leaveHook(Component& c, Hook hook);
  // The base hook ran for `c`: its type does not override `hook`. Every component of that type
  // leaves the hook's list (the others after the hook's pass: a type's first frame finds most
  // of them, and one walk of the list serves them all), and later ones never join it.
  void hookNotOverridden(Component& c, Hook hook);
  void dropPlainFromHook(std::size_t hook);
  void runStarts();
  template <class Call>
  void forEachRunning(Hook hook, Call call);
  void compactHooks();
  void beginDestroy(Node& node);
  // Takes a retired subtree's components out of the frame loop, children first.
  void forgetRetired(Node& node);
  void rejoinRevived(Node& node);
  void flushDestroyed();

  std::string name_;
  Time time_;
  Input input_;
  std::unique_ptr<SequenceScheduler> sequences_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;  // by SceneSystem::typeIndex
  std::vector<std::size_t> systemOrder_;               // their indices in creation order
  std::shared_ptr<AudioDevice> audio_;
  std::shared_ptr<Haptics> haptics_;
  std::shared_ptr<KeyValueStore> store_;
  std::unique_ptr<Node> root_;
  std::vector<Component*> registry_;
  // Per hook, the components that override it, in creation order; gaps until the end of the frame.
  std::vector<Component*> hooks_[3];
  // The component types known not to override some hooks, with a bit per such hook. Inactive
  // components never run, so without this they would stay in the lists, checked every frame.
  // Keyed by address: comparing type_info objects compares their names.
  std::unordered_map<const std::type_info*, std::uint8_t> plainHooks_;
  // Per hook, whether a type became plain since its list was last walked for them.
  bool newPlainTypes_[3] = {false, false, false};
  // Where the first gap of the registry and of each hook's list is (their size when none), so
  // that closing them leaves the older part alone.
  size_t registryGapFrom_ = static_cast<size_t>(-1);
  size_t hookGapFrom_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
  bool hooksHaveGaps_ = false;
  // Components running but not yet started, in creation order, from startHead_ on (a pass of
  // runStarts takes them from the front); and those that a pass has gone by, waiting for the next.
  std::vector<Component*> pendingStart_;
  size_t startHead_ = 0;
  std::vector<Component*> nextStartPass_;
  int startingIndex_ = -1;  // registry index of the component starting, -1 outside runStarts
  // Nodes leaving at the end of the frame: destroyed, or retired when a shelf is named.
  struct Leaving {
    Ref<Node> node;
    Ref<Node> shelf;
  };
  std::vector<Leaving> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Leaving> flushingNodes_;
  std::vector<Ref<Component>> flushingComponents_;
  std::vector<std::function<void()>> afterFrame_;
  bool tearingDown_ = false;
  bool drawn_ = true;
};

}  // namespace engine
