/*
 * Delivers a component's enable and disable hooks when its own switch flips, and passes its
 * sequences to the scene's scheduler. The default hooks report themselves, to the scene or in a
 * bit mask, so that later calls can be skipped. setEnabled and the destructor test node_ first,
 * since an unattached component has no scene.
 */
#include "engine/core/Component.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SequenceScheduler.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  // The owner's sequences never outlive it.
  if (node_) stopAllSequences();
}

void Component::update() { scene().hookNotOverridden(*this, Scene::Hook::Update); }

void Component::fixedUpdate() { scene().hookNotOverridden(*this, Scene::Hook::FixedUpdate); }

void Component::lateUpdate() { scene().hookNotOverridden(*this, Scene::Hook::LateUpdate); }

void Component::onCollisionEnter(const Collision2D&) {
  unhandledContacts_ |= static_cast<std::uint8_t>(Contact::CollisionEnter);
}

void Component::onTriggerEnter(Collider2D&) { unhandledContacts_ |= static_cast<std::uint8_t>(Contact::TriggerEnter); }

void Component::onTriggerStay(Collider2D&) { unhandledContacts_ |= static_cast<std::uint8_t>(Contact::TriggerStay); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!node_ || !node_->activeInHierarchy() || destroying_) return;
  // live_ changes before the hook runs, so a nested setEnabled sees the new state. If onEnable
  // switches the component off again, the check after it keeps it from awaiting its start.
  if (enabled && !live_) {
    live_ = true;
    onEnable();
    if (isActiveAndEnabled()) scene().awaitStart(*this);
  } else if (!enabled && live_) {
    live_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && node_ && node_->activeInHierarchy();
}

bool Component::startSequence(Sequence sequence) { return scene().sequences().start(*this, std::move(sequence)); }

void Component::stopAllSequences() {
  if (sequenceCount_ > 0) scene().sequences().stopAll(*this);
}

}  // namespace engine
