/*
 * Carries out changes to a node in the scene tree and keeps what depends on them current.
 * Activation runs down from the changed node, and its components get their hooks before its
 * children are visited. Transform changes only mark caches stale down the subtree; a pose or
 * matrix is rebuilt on the next read, from its parent's. Moving a node does both: it marks the
 * transforms, then refreshes activation.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::reserve(size_t children, size_t components) {
  children_.reserve(children);
  components_.reserve(components);
}

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::refreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // A node switched on under an inactive parent stops here with only activeSelf_ changed; it comes
  // to life when the parent's own refresh reaches it.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) deliverEnable(); else deliverDisable();
  // Hooks may add or destroy children; walk by index and re-check the bound.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void Node::deliverEnable() {
  // A hook may switch the node off again, so the flag is checked before each component; those not
  // reached get their awake at the next activation.
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (c->enabled_ && !c->live_ && activeInHierarchy_) {
      // Set before the hook, so a nested pass started from inside it does not call onEnable twice.
      c->live_ = true;
      c->onEnable();
    }
    if (c->isActiveAndEnabled()) scene_->awaitStart(*c);
  }
}

void Node::deliverDisable() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // A node going inactive stops the timed sequences of all its components.
    c->stopAllSequences();
    if (c->live_) {
      c->live_ = false;
      c->onDisable();
    }
  }
}

void Node::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  c->scene_ = scene_;
  components_.push_back(std::move(component));
  scene_->registerComponent(c);
  // On an inactive node no hook runs yet: deliverEnable() calls awake when the node becomes
  // active.
  if (activeInHierarchy_ && !destroying_) {
    c->awoken_ = true;
    c->awake();
    if (c->enabled_ && activeInHierarchy_ && !c->live_ && !c->destroying_) {
      c->live_ = true;
      c->onEnable();
    }
    if (c->isActiveAndEnabled()) scene_->awaitStart(*c);
  }
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::setSiblingIndex(int index) {
  const int from = siblingIndex();
  if (!parent_ || from < 0) return;
  auto& s = parent_->children_;
  // With children A B C D, moving D to index 1 rotates the range B C D and gives A D B C; moving A
  // to 2 gives B C A D.
  const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (to < from)
    std::rotate(s.begin() + to, s.begin() + from, s.begin() + from + 1);
  else if (to > from)
    std::rotate(s.begin() + from, s.begin() + from + 1, s.begin() + to + 1);
}

void Node::setParent(Node* parent, bool keepWorld) {
  if (!parent) parent = &scene_->root();
  // A move that would make a cycle is ignored without a report. The root also stops here, as the
  // other nodes are its descendants, so parent_ is not null below.
  if (parent == parent_ || parent == this || parent->isDescendantOf(*this)) return;
  Vec3 worldPos{0, 0, 0}, worldScale{1, 1, 1};
  Quat worldRot{1, 0, 0, 0};
  if (keepWorld) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  // From the end: the node moved is most often one of the last added (a pooled object leaving
  // its shelf, the newest ball of a volley).
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.rbegin(), siblings.rend(), [this](const auto& n) { return n.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(std::next(it).base());
  parent->children_.push_back(std::move(self));
  parent_ = parent;
  markWorldDirty();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vec3 ps = parent->lossyScale();
    // Scale is divided out per axis: a world scale of 6 under a parent scale of 2 stores 3. A zero
    // parent axis stores 0 instead of dividing by it.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
    markWorldDirty();
  }
  // Last, because hooks run from here and must see the finished tree and transform.
  refreshActive(parent->activeInHierarchy_);
}

// An empty path gives this node itself. At each level only the first child with a matching name is
// followed, so a later twin's descendants are not found.
Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    if (path.front() == '/') {
      path.remove_prefix(1);
      continue;
    }
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

std::string Node::path() const {
  if (!parent_) return "";
  return parent_->path() + "/" + name_;
}

bool Node::isDescendantOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

void Node::markSubtreeDirty() {
  worldDirty_ = true;
  matrixDirty_ = true;
  if (!childCached_) return;
  childCached_ = false;
  for (const auto& c : children_)
    if (!c->allStale()) c->markSubtreeDirty();
}

// The same arithmetic as composing from the root on every call, so the values are identical.
void Node::updateWorld() const {
  // Tells the parent that a child now holds a cache; without it the parent's next marking would
  // skip this node and leave its pose outdated.
  if (parent_) parent_->childCached_ = true;
  pose_ = (parent_ ? parent_->worldPose() : WorldPose{}).compose(localPosition_, localRotation_, localScale_);
  worldDirty_ = false;
}

void Node::updateMatrix() const {
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (parent_) parent_->childCached_ = true;
  matrix_ = parent_ ? parent_->localToWorld() * local : local;
  matrixDirty_ = false;
  inverseDirty_ = true;
}

void Node::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  markWorldDirty();
}

void Node::setRotation(Quat world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  markWorldDirty();
}

Vec3 Node::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Node::inverseTransformPoint(Vec3 world) const {
  // Fetched before the test below, because rebuilding the matrix sets inverseDirty_.
  const Mat4& m = localToWorld();
  if (inverseDirty_) {
    inverse_ = glm::inverse(m);
    inverseDirty_ = false;
  }
  return Vec3(inverse_ * Vec4(world, 1.0f));
}

}  // namespace engine
