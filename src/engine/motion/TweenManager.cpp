#include "engine/motion/TweenManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Node.h"
#include "engine/render/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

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
  Tween& t = make(Tween::Property::Float, Ref<Object>(owner), duration);
  t.end_ = Vec3(to, 0, 0);
  t.getter_ = std::move(getter);
  t.setter_ = std::move(setter);
  return t;
}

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

int TweenManager::killAll(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return killWhere([id](const Tween& t) { return t.id() == id; }, complete);
}

int TweenManager::killTweensOf(const Node& node, bool complete) {
  return killWhere([&node](const Tween& t) { return t.targetNode() == &node; }, complete);
}

void TweenManager::kill(TweenHandle handle, bool complete) {
  if (Tween* t = find(handle)) t->kill(complete);
}

Tween* TweenManager::find(TweenHandle handle) const {
  if (handle.slot >= slots_.size()) return nullptr;
  const Slot& slot = slots_[handle.slot];
  if (slot.generation != handle.generation || !slot.tween || !slot.tween->alive()) return nullptr;
  return slot.tween.get();
}

bool TweenManager::isTweening(std::string_view id) const {
  if (id.empty()) return false;
  bool found = false;
  forEachAlive([&](const Tween& t) { found = found || t.id() == id; });
  return found;
}

int TweenManager::count() const {
  int n = 0;
  forEachAlive([&](const Tween&) { ++n; });
  return n;
}

void TweenManager::update(float scaled, float real) {
  if (updating_) throw std::logic_error("TweenManager::update called from inside a tween update");
  updating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{updating_};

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
  for (auto* list : {&running_, &pending_}) {
    std::size_t out = 0;
    for (std::uint32_t index : *list) {
      Slot& slot = slots_[index];
      if (!slot.tween->ended()) {
        (*list)[out++] = index;
        continue;
      }
      ended.push_back(std::move(slot.tween));
      ++slot.generation;
      freeSlots_.push_back(index);
    }
    list->resize(out);
  }
}

}  // namespace engine
