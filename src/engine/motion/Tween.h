#pragma once
// One animation of one property, from the value the property has when the tween starts (after
// its delay) to an end value, over a duration, eased, possibly looping. Tweens are made and run by
// the TweenManager; the setters below configure a tween right after it was made and return the
// tween for chaining:
//
//   scene.system<TweenManager>().moveY(node, 3.f, 0.5f).setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo)
//       .setId("Bob").onComplete(fn);
//
// The reference returned by the manager is for that chain only: keep handle() to reach the tween
// later. Values are never snapped to whole units.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/motion/Ease.h"
#include "engine/motion/TweenHandle.h"

namespace engine {

class Graphic;
class Node;
class RectTransform;
class TweenManager;

// How the plays of a looping tween follow each other (stored values: 0, 1, 2).
enum class LoopType : int {
  Restart = 0,      // every play runs from the start value to the end value
  Yoyo = 1,         // plays alternate forwards and backwards (the backward play retraces the curve)
  Incremental = 2,  // every play continues from where the previous one ended
};

// How a rotation tween reaches its end angles (stored values: 0..3).
enum class RotateMode : int {
  Fast = 0,           // the shortest way to the end orientation (never more than half a turn)
  FastBeyond360 = 1,  // the Euler angles run from the current ones to the end ones: 720 about z
                      // is two full turns
  WorldAxisAdd = 2,   // the end angles are added to the start rotation about the world axes
  LocalAxisAdd = 3,   // the end angles are added to the start rotation about the node's own axes
};

// Whether a position or rotation tween works in world or parent-relative (local) coordinates.
enum class Space : int { World, Local };

// The enumerations from stored integers; throw std::out_of_range naming the bad value.
LoopType loopTypeFromIndex(int index);
RotateMode rotateModeFromIndex(int index);

class Tween {
 public:
  enum class Property : std::uint8_t { Position, PositionY, AnchoredPosition, Rotation, Scale, Alpha, Float };

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Configuration (meant for the moment the tween is made, before it starts).
  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  // Number of plays: 0 counts as 1, a negative count plays for ever (and never completes).
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  // Tweens can be killed and looked up by id; an empty id is no id.
  Tween& setId(std::string id);
  // Runs once, after the last play or when a kill completes the tween, never for a tween that
  // plays for ever or whose target was destroyed.
  Tween& onComplete(std::function<void()> fn);
  // Runs after every change of the value (every frame while playing, and at completion); it is
  // not re-entered when it kills its own tween.
  Tween& onUpdate(std::function<void()> fn);
  // True: advances by real time, ignoring the global time scale (it plays on at time scale 0).
  Tween& setRealTime(bool realTime = true);

  TweenHandle handle() const { return handle_; }
  Property property() const { return property_; }
  const std::string& id() const { return id_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  Ease ease() const { return ease_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  bool realTime() const { return realTime_; }
  bool endless() const { return loops_ < 0; }
  // True once the delay has passed and the start value was taken.
  bool started() const { return started_; }
  // False once the tween was killed, its completion began, or its target (or owner) was
  // destroyed.
  bool alive() const { return !dead_ && !completed_ && targetAlive(); }
  // The node this tween animates: the target node, or the node of a target component or owner
  // component; null for a float tween without such an owner.
  Node* targetNode() const;

 private:
  friend class TweenManager;

  Tween(Property property, TweenHandle handle, Ref<Object> target, float duration);

  bool targetAlive() const { return !hasTarget_ || target_.get() != nullptr; }
  // Over for good: its slot may be freed (never while its completion runs).
  bool ended() const { return dead_ || (!completed_ && !targetAlive()); }
  // Advances by `dt` seconds of its time base; applies the value and runs the callbacks.
  void step(float dt);
  // Ends the tween: with `complete`, writes the final value and runs the completion first (unless
  // it plays for ever or lost its target). Does nothing once the completion has begun.
  void kill(bool complete);
  void begin();
  void finish();
  double progressAt(long play, float fraction) const;
  double finalProgress() const;
  void apply(double progress);
  Quat rotationAt(double progress) const;
  void runUpdate();

  // Configuration.
  Property property_;
  Space space_ = Space::World;
  RotateMode rotateMode_ = RotateMode::Fast;
  Ease ease_ = Ease::Unset;
  LoopType loopType_ = LoopType::Restart;
  bool realTime_ = false;
  bool hasTarget_;
  int loops_ = 1;
  float duration_;
  float delay_ = 0;
  TweenHandle handle_;
  TweenManager* manager_ = nullptr;  // keeps the index of ids
  Ref<Object> target_;  // the node, rect transform or graphic; for a float tween its owner
  std::string id_;
  Vec3 end_{0, 0, 0};   // end value (x for one float, xy for an anchored position, Euler angles)
  std::function<float()> getter_;
  std::function<void(float)> setter_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;

  // Progress.
  bool started_ = false;
  bool completed_ = false;  // the completion has begun; it never runs twice
  bool dead_ = false;
  float delayLeft_ = 0;
  long play_ = 0;           // zero-based index of the current play
  float playTime_ = 0;      // seconds into the current play
  Vec3 from_{0, 0, 0};      // start value
  Vec3 change_{0, 0, 0};    // end minus start (Euler angles for FastBeyond360)
  Quat fromRotation_{1, 0, 0, 0};
  Quat toRotation_{1, 0, 0, 0};
  Vec3 axis_{0, 0, 1};      // RotateMode::Fast: the turn from start to end, about this axis,
  float angle_ = 0;         // by this many radians
};

}  // namespace engine
