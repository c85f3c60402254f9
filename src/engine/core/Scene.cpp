#include "engine/core/Scene.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/NoHaptics.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/SilentAudio.h"

namespace engine {

Scene::Scene(std::string name)
    : name_(std::move(name)),
      sequences_(std::make_unique<SequenceScheduler>(*this)),
      audio_(std::make_shared<SilentAudio>()),
      haptics_(std::make_shared<NoHaptics>()),
      store_(std::make_shared<MemoryStore>()),
      root_(new Node(*this, "")) {}

std::size_t SceneSystem::nextTypeIndex() {
  static std::size_t next = 0;
  return next++;
}

void Scene::addSystem(std::size_t index, std::unique_ptr<SceneSystem> system) {
  systems_[index] = std::move(system);
  systemOrder_.push_back(index);
}

void Scene::setAudio(std::shared_ptr<AudioDevice> audio) {
  if (audio) audio_ = std::move(audio);
}

void Scene::setHaptics(std::shared_ptr<Haptics> haptics) {
  if (haptics) haptics_ = std::move(haptics);
}

void Scene::setStore(std::shared_ptr<KeyValueStore> store) {
  if (store) store_ = std::move(store);
}

Scene::~Scene() {
  // Children go first, with their hooks, while every subsystem still exists. Nothing starts any
  // more: the start lists are dropped rather than kept up as each component goes.
  tearingDown_ = true;
  pendingStart_.clear();
  startHead_ = 0;
  nextStartPass_.clear();
  while (root_->childCount() > 0) destroyImmediate(*root_->child(root_->childCount() - 1));
  root_.reset();
  // Systems go last made, first destroyed.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_[*it].reset();
  sequences_.reset();
}

Node* Scene::createNode(std::string name, Node* parent) {
  if (!parent) parent = root_.get();
  std::unique_ptr<Node> node(new Node(*this, std::move(name)));
  Node* raw = node.get();
  raw->parent_ = parent;
  raw->activeInHierarchy_ = parent->activeInHierarchy_;
  parent->children_.push_back(std::move(node));
  return raw;
}

void Scene::registerComponent(Component* c) {
  c->registryIndex_ = static_cast<int>(registry_.size());
  registry_.push_back(c);
  const auto plain = plainHooks_.find(&typeid(*c));
  const std::uint8_t skip = plain == plainHooks_.end() ? 0 : plain->second;
  for (int h = 0; h < 3; ++h) {
    if (skip & (1u << h)) {
      c->hookIndex_[h] = -1;
      continue;
    }
    c->hookIndex_[h] = static_cast<int>(hooks_[h].size());
    hooks_[h].push_back(c);
  }
}

void Scene::hookNotOverridden(Component& c, Hook hook) {
  const auto h = static_cast<std::size_t>(hook);
  std::uint8_t& plain = plainHooks_[&typeid(c)];
  if (!(plain & (1u << h))) {
    plain |= static_cast<std::uint8_t>(1u << h);
    newPlainTypes_[h] = true;
  }
  leaveHook(c, hook);
}

void Scene::dropPlainFromHook(std::size_t h) {
  newPlainTypes_[h] = false;
  for (Component* c : hooks_[h]) {
    if (!c) continue;
    const auto plain = plainHooks_.find(&typeid(*c));
    if (plain != plainHooks_.end() && (plain->second & (1u << h))) leaveHook(*c, static_cast<Hook>(h));
  }
}

void Scene::unregisterComponent(Component* c) {
  if (c->registryIndex_ >= 0) {
    registry_[c->registryIndex_] = nullptr;
    registryGapFrom_ = std::min(registryGapFrom_, static_cast<size_t>(c->registryIndex_));
  }
  for (int h = 0; h < 3; ++h) leaveHook(*c, static_cast<Hook>(h));
  if (c->awaitingStart_ && !tearingDown_) {
    if (const auto it = std::find(pendingStart_.begin() + static_cast<long>(startHead_), pendingStart_.end(), c);
        it != pendingStart_.end())
      pendingStart_.erase(it);
    else
      std::erase(nextStartPass_, c);
  }
  c->awaitingStart_ = false;
  c->registryIndex_ = -1;
}

void Scene::leaveHook(Component& c, Hook hook) {
  const auto h = static_cast<std::size_t>(hook);
  if (c.hookIndex_[h] < 0) return;
  hooks_[h][static_cast<std::size_t>(c.hookIndex_[h])] = nullptr;
  hookGapFrom_[h] = std::min(hookGapFrom_[h], static_cast<size_t>(c.hookIndex_[h]));
  c.hookIndex_[h] = -1;
  hooksHaveGaps_ = true;
}

void Scene::awaitStart(Component& c) {
  if (c.started_ || c.awaitingStart_ || c.registryIndex_ < 0 || tearingDown_) return;
  // Created before the component starting now: the pass has gone by it, so it waits for the next.
  std::vector<Component*>& list = startingIndex_ >= 0 && c.registryIndex_ < startingIndex_ ? nextStartPass_ : pendingStart_;
  const size_t from = &list == &pendingStart_ ? startHead_ : 0;
  const auto at = std::upper_bound(list.begin() + static_cast<long>(from), list.end(), c.registryIndex_,
                                   [](int index, const Component* p) { return index < p->registryIndex_; });
  list.insert(at, &c);
  c.awaitingStart_ = true;
}

void Scene::runStarts() {
  // start runs once, before the first fixedUpdate or update, for components that are running,
  // in creation order. Components that come to run during the pass are picked up in it when
  // they were created after the one starting, else in the next pass.
  while (startHead_ < pendingStart_.size()) {
    Component* c = pendingStart_[startHead_++];
    c->awaitingStart_ = false;
    if (!c->isActiveAndEnabled()) continue;  // back on the list when it runs again
    c->started_ = true;
    startingIndex_ = c->registryIndex_;
    c->start();
    startingIndex_ = -1;
  }
  pendingStart_.clear();
  startHead_ = 0;
  pendingStart_.swap(nextStartPass_);
}

template <class Call>
void Scene::forEachRunning(Hook hook, Call call) {
  // Components added during the pass wait for the next one.
  const std::vector<Component*>& list = hooks_[static_cast<std::size_t>(hook)];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // isActiveAndEnabled, read in place: this runs for every component every frame. A component
    // is live exactly while it is enabled on an active node, so its node is not read.
    if (c && c->started_ && c->live_ && !c->destroying_) call(*c);
  }
  if (newPlainTypes_[static_cast<std::size_t>(hook)]) dropPlainFromHook(static_cast<std::size_t>(hook));
}

void Scene::compactHooks() {
  hooksHaveGaps_ = false;
  for (int h = 0; h < 3; ++h) {
    std::vector<Component*>& list = hooks_[h];
    size_t out = std::min(hookGapFrom_[h], list.size());
    for (size_t i = out; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      c->hookIndex_[h] = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
    hookGapFrom_[h] = std::numeric_limits<size_t>::max();
  }
}

void Scene::runFrame(float realSeconds) {
  time_.beginFrame(realSeconds);
  input_.beginFrame();

  // Fixed steps from the accumulator of scaled time; a tiny tolerance keeps a frame of exactly
  // one step from losing it to rounding.
  const double step = time_.fixedDeltaTime_;
  while (step > 0 && time_.accumulator_ + 1e-7 >= step) {
    time_.accumulator_ -= step;
    runStarts();
    time_.inFixedStep_ = true;
    forEachRunning(Hook::FixedUpdate, [](Component& c) { c.fixedUpdate(); });
    for (std::size_t i = 0; i < systemOrder_.size(); ++i)
      systems_[systemOrder_[i]]->fixedStep(static_cast<float>(step));
    time_.inFixedStep_ = false;
  }
  if (time_.accumulator_ < 0) time_.accumulator_ = 0;

  runStarts();
  forEachRunning(Hook::Update, [](Component& c) { c.update(); });
  sequences_->resume(time_.deltaTime_, time_.unscaledDeltaTime_);
  for (std::size_t i = 0; i < systemOrder_.size(); ++i) {
    systems_[systemOrder_[i]]->frameUpdate(time_.deltaTime_, time_.unscaledDeltaTime_);
  }
  forEachRunning(Hook::LateUpdate, [](Component& c) { c.lateUpdate(); });
  flushDestroyed();
  for (auto work = std::move(afterFrame_); auto& w : work) w();
  afterFrame_.clear();
}

void Scene::destroy(Node& node) {
  if (&node != root_.get()) destroyNodes_.push_back({&node, nullptr});
}

void Scene::retire(Node& node, Node& shelf) {
  if (&node != root_.get()) destroyNodes_.push_back({&node, &shelf});
}

void Scene::retireImmediate(Node& node, Node& shelf) {
  if (&node == root_.get() || node.destroying_) return;
  if (shelf.activeInHierarchy_ || &shelf == &node || shelf.isDescendantOf(node))
    throw std::logic_error("Scene::retire: the shelf for " + node.path() + " must be an inactive node outside it");
  node.setParent(&shelf, false);
  forgetRetired(node);
}

void Scene::forgetRetired(Node& node) {
  for (size_t i = 0; i < node.children_.size(); ++i) forgetRetired(*node.children_[i]);
  for (auto& c : node.components_) {
    if (c->awoken_) c->onDestroy();
    c->stopAllSequences();  // an onDestroy hook may have started one
    unregisterComponent(c.get());
    c->awoken_ = false;
    c->started_ = false;
  }
}

void Scene::revive(Node& node, Node& parent) {
  if (node.activeInHierarchy_ || node.destroying_)
    throw std::logic_error("Scene::revive: " + node.path() + " is not a retired node");
  const bool active = node.activeSelf_;
  node.activeSelf_ = false;  // quiet until it is back in the frame loop, as a fresh copy
  node.setParent(&parent, false);
  {
    Object::InstantiationScope scope;
    rejoinRevived(node);
  }
  node.setActive(active);
}

void Scene::rejoinRevived(Node& node) {
  // The order a copy is made in: the node, its components, then its children.
  node.renumber();
  node.renewLiveness();
  for (auto& c : node.components_) {
    c->renumber();
    c->renewLiveness();
    registerComponent(c.get());
  }
  for (size_t i = 0; i < node.children_.size(); ++i) rejoinRevived(*node.children_[i]);
}

void Scene::destroy(Component& component) { destroyComponents_.emplace_back(&component); }

void Scene::beginDestroy(Node& node) {
  node.destroying_ = true;
  for (auto& c : node.components_) {
    c->destroying_ = true;
    c->stopAllSequences();
    if (c->live_) {
      c->live_ = false;
      c->onDisable();
    }
  }
  for (size_t i = 0; i < node.children_.size(); ++i) beginDestroy(*node.children_[i]);
  for (auto& c : node.components_) {
    if (c->awoken_) c->onDestroy();
    c->stopAllSequences();  // an onDestroy hook may have started one
    unregisterComponent(c.get());
  }
}

void Scene::destroyImmediate(Node& node) {
  if (&node == root_.get() || (node.destroying_ && !tearingDown_)) return;
  Ref<Node> self(&node);
  beginDestroy(node);
  if (!self) return;
  Node* parent = node.parent_;
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == &node; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  siblings.erase(it);
  owned.reset();
}

void Scene::destroyImmediate(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  component.stopAllSequences();
  if (component.live_) {
    component.live_ = false;
    component.onDisable();
  }
  if (component.awoken_) component.onDestroy();
  component.stopAllSequences();
  unregisterComponent(&component);
  auto& list = component.node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void Scene::flushDestroyed() {
  // Destruction may queue more (an onDestroy hook destroying another object): loop until quiet.
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    // Swapped with lists kept for their storage, so a frame's destruction allocates nothing.
    flushingComponents_.swap(destroyComponents_);
    for (auto& c : flushingComponents_)
      if (c) destroyImmediate(*c);
    flushingComponents_.clear();
    flushingNodes_.swap(destroyNodes_);
    for (const Leaving& n : flushingNodes_) {
      if (!n.node || n.node->destroying_) continue;
      if (n.shelf && !n.shelf->destroying_)
        retireImmediate(*n.node, *n.shelf);
      else
        destroyImmediate(*n.node);
    }
    flushingNodes_.clear();
  }
  // Close the gaps left by destroyed components, keeping creation order.
  if (registryGapFrom_ < registry_.size()) {
    size_t out = registryGapFrom_;
    for (size_t i = out; i < registry_.size(); ++i) {
      Component* c = registry_[i];
      if (!c) continue;
      c->registryIndex_ = static_cast<int>(out);
      registry_[out++] = c;
    }
    registry_.resize(out);
  }
  registryGapFrom_ = std::numeric_limits<size_t>::max();
  if (hooksHaveGaps_) compactHooks();
}

}  // namespace engine
