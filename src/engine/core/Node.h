#pragma once
// A positioned object in a scene: name, tag, layer, active flag, parent and children, a
// transform, and the components that give it behaviour. A node owns its children and its
// components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldPose.h"

namespace engine {

class Component;
class Scene;

// `c` as a T, or null, as dynamic_cast gives it. dynamic_cast compares class names along the
// component's class chain, failing or not, and component lookups cast often; whether a class is
// a T is the same for all its objects, so it is asked once per class (and per thread). A T
// derived from C is then reached by static_cast, the same pointer.
template <class T, class C>
T* componentAs(C* c) {
  thread_local std::unordered_map<const std::type_info*, bool> isT;
  auto [it, fresh] = isT.try_emplace(&typeid(*c), false);
  if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
  if (!it->second) return nullptr;
  if constexpr (std::is_base_of_v<C, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

class alignas(64) Node : public Object {
 public:
  ~Node() override;
  Node(const Node&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  // Activation follows the hierarchy: a node runs only when it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Hierarchy. The scene's root node has no parent.
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* child(int index) const { return children_.at(index).get(); }
  int siblingIndex() const;
  // Moves this node to `index` among its siblings (clamped to their range).
  void setSiblingIndex(int index);
  // Moves this node under `parent` (the scene root when null), keeping its world transform
  // unless `keepWorld` is false.
  void setParent(Node* parent, bool keepWorld = true);
  // Finds a descendant by a slash-separated path of names ("Canvas/MainMenu/Price").
  Node* find(std::string_view path) const;
  // The path from the scene root, e.g. "/Canvas/MainMenu".
  std::string path() const;
  bool isDescendantOf(const Node& ancestor) const;

  // Local transform, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markWorldDirty();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markWorldDirty();
  }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) {
    localRotation_ = quatFromEuler(degrees);
    markWorldDirty();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    markWorldDirty();
  }
  // Takes `other`'s local position, rotation and scale exactly as they are stored.
  void copyLocalTransform(const Node& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    markWorldDirty();
  }

  // World transform. Kept until this node's or an ancestor's local transform or parent changes.
  // The matrix is built only when asked for: most nodes (balls, trails, effects) only need
  // their pose and position, and a leaf's matrix is nobody else's input.
  const Mat4& localToWorld() const {
    if (matrixDirty_) updateMatrix();
    return matrix_;
  }
  // The same, composed as position, rotation and scale (see WorldPose).
  const WorldPose& worldPose() const {
    if (worldDirty_) updateWorld();
    return pose_;
  }
  // Through the parent's matrix, which is kept.
  Vec3 position() const { return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_; }
  void setPosition(Vec3 world);
  Quat rotation() const { return worldPose().rotation; }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 lossyScale() const { return worldPose().scale; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }

  // Components.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& n : children_)
      if (auto* t = n->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    for (const auto& n : children_) n->getComponentsInChildren(out, includeInactive);
  }
  // The first component of type T in the subtree, in the order getComponentsInChildren lists
  // them, for which `accept` holds; the walk stops there.
  template <class T, class Accept>
  T* findComponentInChildren(Accept accept, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && accept(*t)) return t;
    for (const auto& n : children_)
      if (T* t = n->findComponentInChildren<T>(accept, includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Room for this many children and components, when a copy knows how many are coming.
  void reserve(size_t children, size_t components);

  // True once the destruction of this node or an ancestor has begun: at once for
  // destroyImmediate(), at the end of the frame for destroy().
  bool destroying() const { return destroying_; }

 private:
  friend class Scene;
  Node(Scene& scene, std::string name);

  void attach(std::unique_ptr<Component> component);
  void refreshActive(bool parentActive);
  void deliverEnable();
  void deliverDisable();
  // Marks the cached world transforms of this node and its subtree as stale. A stale node's
  // descendants are all stale (for the pose and the matrix alike: each is made from the same
  // kind up the hierarchy), so the walk stops at one already marked for both.
  bool allStale() const { return worldDirty_ && matrixDirty_; }
  void markWorldDirty() {
    if (!allStale()) markSubtreeDirty();
  }
  void markSubtreeDirty();
  void updateWorld() const;
  void updateMatrix() const;

  // What the per-frame work of a moving node reads (its parent, local transform, cached pose,
  // layer and flags) comes first, in the first two cache lines of a node aligned to them: a ball
  // placed every step, its trails and its collider then touch no other line of it.
  Node* parent_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  int layer_ = 0;
  // Each kept until asked for: bodies need only poses; positions are worked out through the
  // parent's matrix when asked.
  mutable bool worldDirty_ = true;   // pose
  mutable bool matrixDirty_ = true;  // matrix (and so its inverse)
  // Set when a child fills one of its caches; until then every child is still stale from the
  // last marking, so marking this node again visits none of them (a moving ball's trails and
  // rims are read through the ball, or only when drawn).
  mutable bool childCached_ = false;
  bool activeInHierarchy_ = true;
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable WorldPose pose_;

  mutable bool inverseDirty_ = true;
  bool activeSelf_ = true;
  bool destroying_ = false;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable Mat4 matrix_{1.0f};
  mutable Mat4 inverse_{1.0f};
};

}  // namespace engine
