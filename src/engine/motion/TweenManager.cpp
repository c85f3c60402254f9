/*
 * Owns the tweens in numbered slots and advances them once per update. make() puts a new tween in
 * a slot and queues it in pending_; update() moves the queue into running_, steps each tween
 * there, and lets sweep() free the slots of those that ended. Killing only marks a tween, so each
 * index in the two lists refers to an existing tween until the sweep drops it. byId_ maps ids to
 * slots alongside, and handles are checked against the slot's generation.
 */
#include "engine/motion/TweenManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Node.h"
#include "engine/render/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// Prefers the most recently freed slot and grows the table only when none is free. The tween is
// allocated on its own, so the returned reference survives growth of slots_. The callers fill in
// the end value afterwards, which is in time because stepping waits for an update.
Tween& TweenManager::make(Tween::Property property, Ref<Object> target, float duration) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.tween.reset(new Tween(property, TweenHandle{index, slot.generation}, std::move(target), duration));
  slot.tween->manager_ = this;
  pending_.push_back(index);
  return *slot.tween;
}

Tween& TweenManager::move(Node& node, Vec3 to, float duration, Space space) {
  Tween& t = make(Tween::Property::Position, Ref<Object>(&node), duration);
  t.end_ = to;
  t.space_ = space;
  return t;
}

Tween& TweenManager::moveY(Node& node, float y, float duration, Space space) {
  Tween& t = make(Tween::Property::PositionY, Ref<Object>(&node), duration);
  // A single number travels in x, whatever axis it is for; Tween::apply() reads value.x and writes
  // it to y.
  t.end_ = Vec3(y, 0, 0);
  t.space_ = space;
  return t;
}

Tween& TweenManager::moveAnchored(RectTransform& rect, Vec2 to, float duration) {
  Tween& t = make(Tween::Property::AnchoredPosition, Ref<Object>(&rect), duration);
  t.end_ = Vec3(to, 0);
  return t;
}

Tween& TweenManager::rotate(Node& node, Vec3 eulerDegrees, float duration, RotateMode mode, Space space) {
  Tween& t = make(Tween::Property::Rotation, Ref<Object>(&node), duration);
  t.end_ = eulerDegrees;
  t.rotateMode_ = mode;
  t.space_ = space;
  return t;
}

Tween& TweenManager::scale(Node& node, Vec3 to, float duration) {
  Tween& t = make(Tween::Property::Scale, Ref<Object>(&node), duration);
  t.end_ = to;
  return t;
}

Tween& TweenManager::fade(Graphic& graphic, float alpha, float duration) {
  Tween& t = make(Tween::Property::Alpha, Ref<Object>(&graphic), duration);
  t.end_ = Vec3(alpha, 0, 0);
  return t;
}

Tween& TweenManager::tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                                float duration, Object* owner) {
  if (!getter || !setter) throw std::invalid_argument("TweenManager::tweenFloat: getter and setter are required");
  // A null owner gives an empty reference, and such a tween runs until it finishes or is killed,
  // as there is no target whose loss could end it.
  Tween& t = make(Tween::Property::Float, Ref<Object>(owner), duration);
  t.end_ = Vec3(to, 0, 0);
  t.getter_ = std::move(getter);
  t.setter_ = std::move(setter);
  return t;
}

// Visits running tweens first, then those still waiting for their first update. The visitor must
// not make tweens, as that would grow pending_ while it is being walked.
template <class Visit>
void TweenManager::forEachAlive(Visit visit) const {
  for (const auto* list : {&running_, &pending_})
    for (std::uint32_t index : *list) {
      Tween& t = *slots_[index].tween;
      if (t.alive()) visit(t);
    }
}

template <class Match>
int TweenManager::killWhere(Match match, bool complete) {
  // Collect first: completions may make tweens (even with the same id), which this kill leaves.
  std::vector<TweenHandle> matches;
  forEachAlive([&](const Tween& t) {
    if (match(t)) matches.push_back(t.handle());
  });
  int killed = 0;
  for (TweenHandle h : matches)
    if (Tween* t = find(h)) {
      t->kill(complete);
      ++killed;
    }
  return killed;
}

// Runs while the tween still holds its old id. An empty id on either side has no entry, so setting
// an empty id simply removes the tween from the index.
void TweenManager::reindex(const Tween& tween, const std::string& id) {
  if (!tween.id_.empty()) unindex(tween.id_, tween.handle_.slot);
  if (!id.empty()) byId_[id].push_back(tween.handle_.slot);
}

void TweenManager::unindex(const std::string& id, std::uint32_t slot) {
  const auto it = byId_.find(id);
  if (it == byId_.end()) return;
  std::erase(it->second, slot);
  // Drops ids that no longer have tweens, so the map does not grow with every id ever used.
  if (it->second.empty()) byId_.erase(it);
}

int TweenManager::killAll(std::string_view id, bool complete) {
  // Tweens without an id are not indexed, so an empty id matches none of them rather than all.
  if (id.empty()) return 0;
  const auto it = byId_.find(id);
  if (it == byId_.end()) return 0;
  // Collect first: completions may make tweens (even with the same id), which this kill leaves.
  std::vector<TweenHandle> matches;
  matches.reserve(it->second.size());
  for (std::uint32_t index : it->second)
    if (const Tween* t = slots_[index].tween.get(); t && t->alive()) matches.push_back(t->handle());
  int killed = 0;
  for (TweenHandle h : matches)
    if (Tween* t = find(h)) {
      t->kill(complete);
      ++killed;
    }
  // Ended tweens leave the entry now rather than at the sweep, so repeated kills between two
  // updates cost only the tweens alive. (The completions may have changed the map.)
  if (const auto again = byId_.find(id); again != byId_.end()) {
    // The slots of killed tweens are still filled here because only sweep() empties them. When the
    // sweep later calls unindex() for such a slot, it finds nothing to remove.
    std::erase_if(again->second, [this](std::uint32_t index) { return !slots_[index].tween->alive(); });
    if (again->second.empty()) byId_.erase(again);
  }
  return killed;
}

int TweenManager::killTweensOf(const Node& node, bool complete) {
  // Matches through targetNode(), so a fade on one of the node's graphics is killed along with its
  // moves and rotations.
  return killWhere([&node](const Tween& t) { return t.targetNode() == &node; }, complete);
}

void TweenManager::kill(TweenHandle handle, bool complete) {
  if (Tween* t = find(handle)) t->kill(complete);
}

Tween* TweenManager::find(TweenHandle handle) const {
  if (handle.slot >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.slot];
  // The generation rejects a handle whose slot has been freed, even if another tween now uses it.
  // alive() also hides a tween whose completion is running, so a kill by handle from inside that
  // completion does nothing.
  if (slot.generation != handle.generation || !slot.tween || !slot.tween->alive()) return nullptr;
  return slot.tween.get();
}

bool TweenManager::isTweening(std::string_view id) const {
  if (id.empty()) return false;
  const auto it = byId_.find(id);
  if (it == byId_.end()) return false;
  for (std::uint32_t index : it->second)
    if (slots_[index].tween && slots_[index].tween->alive()) return true;
  return false;
}

int TweenManager::count() const {
  int n = 0;
  forEachAlive([&](const Tween&) { ++n; });
  return n;
}

void TweenManager::update(float scaled, float real) {
  // A nested update would append to running_ and sweep it while the outer loop is still walking
  // it.
  if (updating_) throw std::logic_error("TweenManager::update called from inside a tween update");
  updating_ = true;
  // Clears the flag on every way out, so a callback that throws does not block later updates.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};

  // A tween made between updates is stepped in this one; a tween made by a callback in the loop
  // below waits for the next.
  running_.insert(running_.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Tweens made by callbacks go to pending_, so this pass covers exactly the tweens of the frame.
  for (std::uint32_t index : running_) {
    Tween& t = *slots_[index].tween;
    t.step(t.realTime_ ? real : scaled);
  }
  sweep();
}

void TweenManager::sweep() {
  // Frees the slots of ended tweens. Their callbacks are destroyed last, after the bookkeeping,
  // in case a captured object does something on its way out.
  std::vector<std::unique_ptr<Tween>> ended;
  // Both lists are swept, because a tween made and killed during the same update is still in
  // pending_.
  for (auto* list : {&running_, &pending_}) {
    std::size_t out = 0;
    for (std::uint32_t index : *list) {
      Slot& slot = slots_[index];
      // Survivors are shifted down in place and keep their order: from 4, 7, 2 with 7 ended, the
      // list becomes 4, 2. A tween in the middle of its completion counts as not ended and stays.
      if (!slot.tween->ended()) {
        (*list)[out++] = index;
        continue;
      }
      if (!slot.tween->id_.empty()) unindex(slot.tween->id_, index);
      ended.push_back(std::move(slot.tween));
      // Raised before the slot can be reused, so handles to the old tween stop matching.
      ++slot.generation;
      freeSlots_.push_back(index);
    }
    list->resize(out);
  }
}

}  // namespace engine
