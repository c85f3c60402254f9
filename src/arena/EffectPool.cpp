/*
 * Plays effects made from templates and reuses finished copies instead of building new ones. Play
 * first looks for a copy of the same template lying on the shelf and has Revive bring it back;
 * failing that, it instantiates one and, if its kind can be pooled, tells the root's bursts to
 * keep it on the shelf when done. KindOf records the fresh copy's transform and burst settings,
 * which Revive later restores. Being a child of the shelf is the only sign that a copy is free.
 */
#include "arena/EffectPool.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

// Whether every component under `node` is a burst and only the root's may end their node.
bool OnlyBursts(const engine::Node& node, bool root) {
  // Revive restores burst settings and the root's transform, nothing else, so any other component
  // rules pooling out. A child that ends its own node would leave the copy incomplete for its next
  // use.
  for (const auto& c : node.components()) {
    const auto* burst = dynamic_cast<const engine::ParticleBurst*>(c.get());
    if (!burst) return false;
    if (!root && burst->settings().destroyWhenDone) return false;
  }
  for (const auto& child : node.children())
    if (!OnlyBursts(*child, false)) return false;
  return true;
}

// Looks at the root's own components only. An effect whose root does not end itself would have no
// moment at which to go to the shelf.
bool EndsItself(const engine::Node& node) {
  return std::any_of(node.components().begin(), node.components().end(), [](const auto& c) {
    const auto* burst = dynamic_cast<const engine::ParticleBurst*>(c.get());
    return burst && burst->settings().destroyWhenDone;
  });
}

}  // namespace

engine::Node* EffectPool::Play(const engine::TemplateRef& effect, engine::Node& parent, engine::Vec3 at,
                               engine::Node& owner) {
  if (!effect) return nullptr;
  const auto known = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.effect == effect; });
  if (known != kinds_.end()) {
    // Copies gone with their parent (a level that ended) are forgotten on the way.
    std::vector<Copy>& copies = known->copies;
    // Runs backwards so that erasing an entry shifts only those already looked at.
    for (std::size_t i = copies.size(); i-- > 0;) {
      if (!copies[i].node) {
        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (Shelved(copies[i])) {
        engine::Node* again = Revive(*known, copies[i], parent);
        again->setPosition(at);
        return again;
      }
    }
  }
  engine::Node* made = effect.instantiate(parent);
  // Must come before the copy is moved to `at`, since KindOf stores the position it finds as the
  // one to restore.
  Kind& kind = kinds_[KindOf(effect, *made)];
  if (kind.poolable) {
    if (!shelf_) {
      // Made at the first poolable effect and placed under that call's owner, not under the
      // effect's parent, so waiting copies do not vanish with a level.
      shelf_ = made->scene().createNode("Effect Pool", &owner);
      shelf_->setActive(false);
    }
    std::erase_if(kind.copies, [](const Copy& c) { return !c.node; });
    Copy copy;
    copy.node = made;
    made->getComponentsInChildren(copy.bursts, true);
    for (const auto& c : made->components())
      if (auto* burst = dynamic_cast<engine::ParticleBurst*>(c.get())) burst->keepWhenDone(*shelf_);
    kind.copies.push_back(std::move(copy));
  }
  made->setPosition(at);
  return made;
}

std::size_t EffectPool::KindOf(const engine::TemplateRef& effect, engine::Node& fresh) {
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i].effect == effect) return i;
  Kind k;
  k.effect = effect;
  // Decided once, from the first copy, and then used for all later copies of this template.
  k.poolable = EndsItself(fresh) && OnlyBursts(fresh, true);
  k.position = fresh.localPosition();
  k.rotation = fresh.localRotation();
  k.scale = fresh.localScale();
  std::vector<engine::ParticleBurst*> bursts;
  fresh.getComponentsInChildren(bursts, true);
  for (engine::ParticleBurst* b : bursts) k.settings.push_back(b->settings());
  kinds_.push_back(std::move(k));
  return kinds_.size() - 1;
}

engine::Node* EffectPool::Revive(const Kind& k, Copy& copy, engine::Node& parent) {
  engine::Node& n = *copy.node;
  n.setLocalPosition(k.position);
  n.setLocalRotation(k.rotation);
  n.setLocalScale(k.scale);
  // Settings are matched by position in the list, which relies on copies of one template listing
  // their bursts in the same order. Restoring them undoes what a caller changed on the copy during
  // its last use.
  for (std::size_t i = 0; i < copy.bursts.size() && i < k.settings.size(); ++i) {
    copy.bursts[i]->settings() = k.settings[i];
    copy.bursts[i]->rewind();
  }
  n.scene().revive(n, parent);
  copy.node = &n;  // revived objects are new ones: references taken before read as none
  return &n;
}

// The copy's node must still exist; both callers test that first.
bool EffectPool::Shelved(const Copy& copy) const { return shelf_ && copy.node->parent() == shelf_.get(); }

// Counts copies waiting on the shelf, not those still playing.
int EffectPool::KeptCount() const {
  int kept = 0;
  for (const Kind& k : kinds_)
    kept += static_cast<int>(std::count_if(k.copies.begin(), k.copies.end(), [this](const Copy& c) { return c.node && Shelved(c); }));
  return kept;
}
