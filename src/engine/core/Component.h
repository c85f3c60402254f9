#pragma once
// Behaviour attached to a node. The scene calls the hooks below; a component overrides what it
// needs. Components run in creation order.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Node;
class Scene;
class Collider2D;
class Fields;
struct Collision2D;
struct PointerEvent;

class Component : public Object {
 public:
  ~Component() override;

  Node& node() const { return *node_; }
  // Kept with the component: hooks that run for every ball each frame reach the scene without
  // reading their node.
  Scene& scene() const { return *scene_; }

  // A component's own switch; it runs only when enabled and its node is active in the hierarchy.
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // True once this component's destruction has begun (with its node's, or its own).
  bool destroying() const { return destroying_; }

  // Starts a timed sequence owned by this component; its first step runs before this returns.
  // Returns false, without running it, when the node is inactive or this is being destroyed.
  bool startSequence(Sequence sequence);
  void stopAllSequences();

  // Declares the designer values this component takes from data files (see Fields).
  virtual void describe(Fields&) {}

  // Lifecycle hooks. The frame loop calls update, fixedUpdate and lateUpdate only on components
  // that override them: the first call of one of these defaults takes the component off that
  // hook's list (so an override never calls Component's own).
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update();
  virtual void fixedUpdate();
  virtual void lateUpdate();
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Contact notifications. Most components handle none: the first call of one of these defaults
  // marks this component as not handling that kind, and the physics world leaves it out from
  // then on (so, as with the hooks above, an override never calls Component's own).
  virtual void onCollisionEnter(const Collision2D&);
  virtual void onTriggerEnter(Collider2D&);
  virtual void onTriggerStay(Collider2D&);
  enum class Contact : std::uint8_t { CollisionEnter = 1, TriggerEnter = 2, TriggerStay = 4 };
  bool handles(Contact kind) const { return (unhandledContacts_ & static_cast<std::uint8_t>(kind)) == 0; }
  // Pointer notifications.
  virtual void onPointerDown(const PointerEvent&) {}

 protected:
  Component();
  // Copies the designer's switch only; a copy is unattached, not awoken, not started.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

 private:
  friend class Node;
  friend class Scene;
  friend class SequenceScheduler;

  Node* node_ = nullptr;
  Scene* scene_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable delivered and onDisable not yet
  bool started_ = false;
  bool destroying_ = false;
  bool awaitingStart_ = false;  // in the scene's list of components to start
  std::uint8_t unhandledContacts_ = 0;  // Contact kinds whose default ran for this component
  int registryIndex_ = -1;
  int hookIndex_[3] = {-1, -1, -1};  // places in the scene's per-hook lists
  // Sequences it owns that are running: stopping none (every node and component going does it
  // several times) then looks nothing up.
  int sequenceCount_ = 0;
};

}  // namespace engine
