#pragma once
// Runs a scene's tweens. The scene calls update once per frame, after the timed sequences;
// scaled tweens advance by the scaled frame time, real-time ones by the real frame time.
//
// Making a tween returns it for configuration (see Tween.h); it starts at the next update: after
// its delay it takes its start value from the target and plays. Tweens run in the order they were
// made. Callbacks may make and kill tweens at any time: a tween made during an update waits for
// the next one, and a killed tween only stops; its slot is freed at the end of an update, so
// nothing a callback does pulls a tween out from under the code that runs it.
//
// A tween whose target is destroyed ends silently: no value, no callback. A float tween may name
// an owner object whose destruction ends it the same way (use it when the getter or setter reaches
// into that object).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenHandle.h"

namespace engine {

class Graphic;
class Node;
class Object;
class RectTransform;
class Scene;

class TweenManager : public SceneSystem {
 public:
  TweenManager();
  explicit TweenManager(Scene&) : TweenManager() {}
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Position of a node, all axes.
  Tween& move(Node& node, Vec3 to, float duration, Space space = Space::World);
  // Only the y of a node's position; x and z stay free for anything else to change.
  Tween& moveY(Node& node, float y, float duration, Space space = Space::World);
  // Anchored position of a UI rectangle.
  Tween& moveAnchored(RectTransform& rect, Vec2 to, float duration);
  // Rotation of a node to Euler angles in degrees (for the add modes: by those angles).
  Tween& rotate(Node& node, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast,
                Space space = Space::World);
  // Local scale of a node.
  Tween& scale(Node& node, Vec3 to, float duration);
  // Alpha of an image, a text label or any other graphic; the colour is left alone.
  Tween& fade(Graphic& graphic, float alpha, float duration);
  // Any float through a getter (read once, at the start) and a setter (every change).
  Tween& tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration, Object* owner = nullptr);

  // Kills every tween with this id (an empty id names none). With `complete`, each is first
  // completed: its target takes the final value and its completion runs; tweens that play for
  // ever are only removed. Tweens made by those completions are not touched. Returns how many
  // tweens were killed.
  int killAll(std::string_view id, bool complete = false);
  // Kills the tweens whose target node is `node` (its own transform, or a component of it).
  int killTweensOf(const Node& node, bool complete = false);
  // Kills one tween; a stale handle does nothing.
  void kill(TweenHandle handle, bool complete = false);

  bool isTweening(std::string_view id) const;
  bool isAlive(TweenHandle handle) const { return find(handle) != nullptr; }
  // The tween behind a handle while it is alive, else null.
  Tween* find(TweenHandle handle) const;
  // Tweens alive: waiting for their first update, in their delay or playing.
  int count() const;

  // Advances every tween by one frame.
  void update(float scaled, float real);
  void frameUpdate(float scaled, float real) override { update(scaled, real); }

 private:
  struct Slot {
    std::unique_ptr<Tween> tween;
    std::uint32_t generation = 1;
  };

  Tween& make(Tween::Property property, Ref<Object> target, float duration);
  template <class Match>
  int killWhere(Match match, bool complete);
  template <class Visit>
  void forEachAlive(Visit visit) const;
  void sweep();

  friend class Tween;
  // Tween::setId: moves the tween's slot from its old id's entry to `id`'s.
  void reindex(const Tween& tween, const std::string& id);
  void unindex(const std::string& id, std::uint32_t slot);

  struct IdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<Slot> slots_;
  // The slots of the tweens carrying each id, in the order the ids were given: kills by id and
  // lookups touch only those tweens.
  std::unordered_map<std::string, std::vector<std::uint32_t>, IdHash, std::equal_to<>> byId_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> running_;  // slots in the order their tweens were made
  std::vector<std::uint32_t> pending_;  // made since the last update began
  bool updating_ = false;
};

}  // namespace engine
