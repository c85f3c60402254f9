#include "arena/EffectPool.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

// Whether every component under `node` is a burst and only the root's may end their node.
bool OnlyBursts(const engine::Node& node, bool root) {
  for (const auto& c : node.components()) {
    const auto* burst = dynamic_cast<const engine::ParticleBurst*>(c.get());
    if (!burst) return false;
    if (!root && burst->settings().destroyWhenDone) return false;
  }
  for (const auto& child : node.children())
    if (!OnlyBursts(*child, false)) return false;
  return true;
}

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
  // Copies gone with their parent (a level that ended) are forgotten.
  std::erase_if(copies_, [](const Copy& c) { return !c.node; });
  for (auto it = copies_.rbegin(); it != copies_.rend(); ++it)
    if (kinds_[it->kind].effect == effect && Shelved(*it)) {
      engine::Node* again = Revive(*it, parent);
      again->setPosition(at);
      return again;
    }
  engine::Node* made = effect.instantiate(parent);
  const std::size_t kind = KindOf(effect, *made);
  if (kinds_[kind].poolable) {
    if (!shelf_) {
      shelf_ = made->scene().createNode("Effect Pool", &owner);
      shelf_->setActive(false);
    }
    Copy copy;
    copy.kind = kind;
    copy.node = made;
    made->getComponentsInChildren(copy.bursts, true);
    for (const auto& c : made->components())
      if (auto* burst = dynamic_cast<engine::ParticleBurst*>(c.get())) burst->keepWhenDone(*shelf_);
    copies_.push_back(std::move(copy));
  }
  made->setPosition(at);
  return made;
}

std::size_t EffectPool::KindOf(const engine::TemplateRef& effect, engine::Node& fresh) {
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i].effect == effect) return i;
  Kind k;
  k.effect = effect;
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

engine::Node* EffectPool::Revive(Copy& copy, engine::Node& parent) {
  const Kind& k = kinds_[copy.kind];
  engine::Node& n = *copy.node;
  n.setLocalPosition(k.position);
  n.setLocalRotation(k.rotation);
  n.setLocalScale(k.scale);
  for (std::size_t i = 0; i < copy.bursts.size() && i < k.settings.size(); ++i) {
    copy.bursts[i]->settings() = k.settings[i];
    copy.bursts[i]->rewind();
  }
  n.scene().revive(n, parent);
  copy.node = &n;  // revived objects are new ones: references taken before read as none
  return &n;
}

bool EffectPool::Shelved(const Copy& copy) const { return shelf_ && copy.node->parent() == shelf_.get(); }

int EffectPool::KeptCount() const {
  return static_cast<int>(std::count_if(copies_.begin(), copies_.end(), [this](const Copy& c) { return c.node && Shelved(c); }));
}
