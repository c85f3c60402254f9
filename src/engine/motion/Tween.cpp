/*
 * Plays a single tween from its start value to its end value. step() uses up the delay, lets
 * begin() capture the start, turns the elapsed time into a play number and a fraction, and hands
 * the eased progress to apply(), which writes the target. The last play and a completing kill go
 * through finish() instead, which writes the exact final progress and runs the completion.
 * completed_ is set before that completion and dead_ after it, so the tween counts as over at once
 * while its slot stays occupied until the callback has returned.
 */
#include "engine/motion/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Node.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LoopType loopTypeFromIndex(int index) {
  if (index < 0 || index > 2)
    throw std::out_of_range("loop type " + std::to_string(index) +
                            " is not one of 0 (restart), 1 (yoyo), 2 (incremental)");
  return static_cast<LoopType>(index);
}

RotateMode rotateModeFromIndex(int index) {
  if (index < 0 || index > 3)
    throw std::out_of_range("rotate mode " + std::to_string(index) +
                            " is not one of 0 (fast), 1 (fast beyond 360), 2 (world-axis add), "
                            "3 (local-axis add)");
  return static_cast<RotateMode>(index);
}

// hasTarget_ remembers whether a target was given, which tells a tween without one from a tween
// whose target has since been destroyed. It is declared before target_, so it is initialised
// before the reference is moved away.
Tween::Tween(Property property, TweenHandle handle, Ref<Object> target, float duration)
    : property_(property),
      hasTarget_(static_cast<bool>(target)),
      duration_(std::max(0.0f, duration)),
      handle_(handle),
      target_(std::move(target)) {}

Tween& Tween::setEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  // A change before the start restarts the countdown in full; after the start only the stored
  // delay changes.
  if (!started_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  loops_ = count == 0 ? 1 : count;
  loopType_ = type;
  return *this;
}

Tween& Tween::setId(std::string id) {
  if (id == id_) return *this;
  // The manager needs the old id to remove the index entry, so this call comes before id_ is
  // overwritten.
  if (manager_) manager_->reindex(*this, id);
  id_ = std::move(id);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  onComplete_ = std::move(fn);
  return *this;
}

Tween& Tween::onUpdate(std::function<void()> fn) {
  onUpdate_ = std::move(fn);
  return *this;
}

Tween& Tween::setRealTime(bool realTime) {
  realTime_ = realTime;
  return *this;
}

Node* Tween::targetNode() const {
  Object* target = target_.get();
  if (!target) return nullptr;
  switch (property_) {
    case Property::Position:
    case Property::PositionY:
    case Property::Rotation:
    case Property::Scale: return static_cast<Node*>(target);
    case Property::AnchoredPosition:
    case Property::Alpha: return &static_cast<Component*>(target)->node();
    case Property::Float:
      // The owner of a float tween can be any Object, so its type is tested here. For the other
      // properties the manager's factory functions fix the type.
      if (auto* node = dynamic_cast<Node*>(target)) return node;
      if (auto* component = dynamic_cast<Component*>(target)) return &component->node();
      return nullptr;
  }
  return nullptr;
}

void Tween::step(float dt) {
  if (dead_ || completed_) return;
  if (!targetAlive()) {
    dead_ = true;
    return;
  }
  if (delayLeft_ > 0) {
    // With 0.1 s of delay left and a frame of 0.25 s, delayLeft_ becomes -0.15 and the first play
    // starts 0.15 s in, so delays do not drift with the frame rate.
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;  // what is left of this frame after the delay
    delayLeft_ = 0;
  }
  // The start value is read only now, so whatever changed the target during the delay is taken
  // into account.
  if (!started_) begin();

  playTime_ += dt;
  // Handled apart because the code below divides by duration_. A finite tween completes in its
  // first step after the delay; an endless one writes the end of its play every frame.
  if (duration_ <= 0) {
    if (!endless()) return finish();
    apply(progressAt(play_, 1));
    return runUpdate();
  }
  if (playTime_ >= duration_) {
    // One long frame can span several plays: with a duration of 1 and playTime_ at 2.5, two plays
    // are added and 0.5 s carries over. In a tween of 3 loops at play 1, the same frame reaches 3
    // and finishes.
    const auto ended = static_cast<long>(playTime_ / duration_);
    if (!endless() && play_ + ended >= loops_) return finish();
    play_ += ended;
    playTime_ = std::fmod(playTime_, duration_);
  }
  apply(progressAt(play_, playTime_ / duration_));
  runUpdate();
}

void Tween::kill(bool complete) {
  // Nothing to do for a tween that is over or in the middle of its own completion (a kill from
  // inside that completion's chain): it ends when the completion returns.
  if (dead_ || completed_) return;
  // A plain kill leaves the target at its current value and skips onComplete_. An endless tween
  // has no final value, so it takes that path even with `complete` set.
  if (complete && !endless() && targetAlive()) return finish();
  dead_ = true;
}

void Tween::begin() {
  started_ = true;
  Object* target = target_.get();
  switch (property_) {
    case Property::Position: {
      auto* node = static_cast<Node*>(target);
      from_ = space_ == Space::World ? node->position() : node->localPosition();
      break;
    }
    case Property::PositionY: {
      auto* node = static_cast<Node*>(target);
      from_.x = space_ == Space::World ? node->position().y : node->localPosition().y;
      break;
    }
    case Property::AnchoredPosition:
      from_ = Vec3(static_cast<RectTransform*>(target)->anchoredPosition(), 0);
      break;
    case Property::Scale: from_ = static_cast<Node*>(target)->localScale(); break;
    case Property::Alpha: from_.x = static_cast<Graphic*>(target)->alpha(); break;
    case Property::Float: from_.x = getter_(); break;
    case Property::Rotation: {
      auto* node = static_cast<Node*>(target);
      fromRotation_ = space_ == Space::World ? node->rotation() : node->localRotation();
      if (rotateMode_ == RotateMode::Fast) {
        toRotation_ = quatFromEuler(end_);
        Quat turn = toRotation_ * glm::conjugate(fromRotation_);
        // A quaternion and its negative are the same orientation, but the one with negative w
        // describes the turn of more than 180 degrees.
        if (turn.w < 0) turn = -turn;  // the short way round
        // Rounding can push w just above 1, where acos gives NaN. For a quarter turn w is about
        // 0.707 and the angle comes out as pi / 2.
        const float w = std::min(1.0f, turn.w);
        angle_ = 2 * std::acos(w);
        const float s = std::sqrt(std::max(0.0f, 1 - w * w));
        // With almost no turn the sine is near 0 and the division would blow up; the angle is then
        // near 0 too, so a fixed axis does no harm.
        axis_ = s > 1e-6f ? Vec3(turn.x, turn.y, turn.z) / s : Vec3(0, 0, 1);
      } else if (rotateMode_ == RotateMode::FastBeyond360) {
        from_ = eulerFromQuat(fromRotation_);
        // Angles a hair below 360 are 0 with rounding noise; taken literally they would add a turn.
        for (int i = 0; i < 3; ++i)
          if (from_[i] > 360 - 1e-3f) from_[i] -= 360;
        change_ = end_ - from_;
      }
      // Leaves before the common change_ line below, as Fast and the two adding modes do not
      // interpolate Euler angles from a start value.
      return;
    }
  }
  change_ = end_ - from_;
}

double Tween::progressAt(long play, float fraction) const {
  switch (loopType_) {
    case LoopType::Restart: return evaluateEase(ease_, fraction);
    // Odd plays run the fraction backwards through the same curve, so an "in" ease slows down on
    // its way back.
    case LoopType::Yoyo: return play % 2 == 0 ? evaluateEase(ease_, fraction) : evaluateEase(ease_, 1 - fraction);
    // Adds the finished plays as whole changes: play 2 at eased 0.5 gives 2.5, which from 0 to an
    // end value of 10 writes 25.
    case LoopType::Incremental: return static_cast<double>(play) + evaluateEase(ease_, fraction);
  }
  return fraction;
}

double Tween::finalProgress() const {
  // Every curve ends at exactly 1, so the last play ends on a whole number of changes: the end
  // (restart, odd yoyo), the start (even yoyo), or start + plays x change (incremental).
  switch (loopType_) {
    case LoopType::Restart: return 1;
    case LoopType::Yoyo: return loops_ % 2 == 1 ? 1 : 0;
    case LoopType::Incremental: return loops_;
  }
  return 1;
}

void Tween::finish() {
  completed_ = true;
  // Set by a destructor so that the tween is also marked dead when a callback throws; otherwise
  // its slot would stay occupied.
  struct End {
    bool& dead;
    ~End() { dead = true; }
  } end{dead_};
  // A completing kill can arrive during the delay. The start value is still needed then, since an
  // even yoyo ends on it and an incremental tween counts from it.
  if (!started_) begin();
  apply(finalProgress());
  runUpdate();
  // The update callback just run may have destroyed the target, so it is checked again before
  // completing.
  if (targetAlive() && onComplete_) {
    // Moved into a local so that the function being run stays intact if it sets another onComplete
    // on this tween.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    fn();
  }
}

void Tween::runUpdate() {
  if (!onUpdate_) return;
  // The callback may replace itself through the tween; never destroy a function while it runs.
  auto fn = std::move(onUpdate_);
  onUpdate_ = nullptr;
  fn();
  // Puts the callback back unless it installed a new one while running. While it runs the member
  // is empty, which is why a completing kill from inside it does not call it again.
  if (!onUpdate_) onUpdate_ = std::move(fn);
}

Quat Tween::rotationAt(double p) const {
  const auto pf = static_cast<float>(p);
  switch (rotateMode_) {
    case RotateMode::Fast:
      // Returns the stored end orientation, free of the rounding in the axis and angle. Other
      // values of p, including overshoot and the multiples of an incremental tween, scale the
      // angle.
      if (p == 1.0) return toRotation_;
      return glm::angleAxis(angle_ * pf, axis_) * fromRotation_;
    case RotateMode::FastBeyond360: return quatFromEuler(p == 1.0 ? end_ : from_ + change_ * pf);
    case RotateMode::WorldAxisAdd: {
      // Scales the angles before converting them. 360 degrees at half progress is a half turn,
      // whereas the quaternion for 360 itself would show no turn to interpolate.
      const Quat add = quatFromEuler(end_ * pf);
      if (space_ == Space::World) return add * fromRotation_;
      // Local rotation: express the world-axis turn in the parent's frame.
      const Node* parent = static_cast<Node*>(target_.get())->parent();
      const Quat p = parent ? parent->rotation() : Quat(1, 0, 0, 0);
      // World rotation is p * local, so solving p * local = add * p * fromRotation_ for local
      // gives this product. Without a parent p is the identity and it reduces to add *
      // fromRotation_.
      return glm::inverse(p) * add * p * fromRotation_;
    }
    case RotateMode::LocalAxisAdd: return fromRotation_ * quatFromEuler(end_ * pf);
  }
  return fromRotation_;
}

// Needs a live target and a start value already taken; step() and kill() check the first, begin()
// provides the second. Rotation ignores `value` and asks rotationAt() instead.
void Tween::apply(double p) {
  Object* target = target_.get();
  const auto pf = static_cast<float>(p);
  // At the very end, the exact end value rather than start + change.
  const Vec3 value = p == 1.0 ? end_ : from_ + change_ * pf;
  switch (property_) {
    case Property::Position: {
      auto* node = static_cast<Node*>(target);
      if (space_ == Space::World)
        node->setPosition(value);
      else
        node->setLocalPosition(value);
      break;
    }
    case Property::PositionY: {
      auto* node = static_cast<Node*>(target);
      if (space_ == Space::World) {
        // Reads the position afresh each time and replaces only y, so other code or another tween
        // can move x and z meanwhile.
        Vec3 position = node->position();
        position.y = value.x;
        node->setPosition(position);
      } else {
        Vec3 position = node->localPosition();
        position.y = value.x;
        node->setLocalPosition(position);
      }
      break;
    }
    case Property::AnchoredPosition:
      static_cast<RectTransform*>(target)->setAnchoredPosition(Vec2(value));
      break;
    case Property::Scale: static_cast<Node*>(target)->setLocalScale(value); break;
    case Property::Alpha: static_cast<Graphic*>(target)->setAlpha(value.x); break;
    case Property::Float: setter_(value.x); break;
    case Property::Rotation: {
      auto* node = static_cast<Node*>(target);
      const Quat q = rotationAt(p);
      if (space_ == Space::World)
        node->setRotation(q);
      else
        node->setLocalRotation(q);
      break;
    }
  }
}

}  // namespace engine
