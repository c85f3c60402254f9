#pragma once
// One ball in flight. It moves itself by direct placement every physics step (the physics only
// reports its contacts and answers its ray casts), bounces off walls while always heading for
// the opponent's side, pushes the central bar and ends there, or after its flight time glides
// back to its shooter's spawn point, where the shooter's net collects it as ammunition.
// The ball counts nothing itself: it tells its owner (Player) how it ended.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CircleCollider2D;
class Rigidbody2D;
class ShapeRenderer;
class TrailRenderer;
}  // namespace engine

class Multiplicator;
class Player;

class Ball : public engine::Component {
 public:
  // Seconds a ball flies before it turns home, and how long gates ignore it after that.
  static constexpr float kFlightTime = 6.0f;
  static constexpr float kReturnImmunity = 1.0f;
  static constexpr float kReturnGlide = 0.5f;
  // Reach of the ray that finds the surface a ball bounces off.
  static constexpr float kBounceRay = 5.0f;
  // Gates a ball has room to remember from the start (it passes a few in its flight).
  static constexpr std::size_t kUsualGates = 8;

  // What every step and frame of a flying ball reads comes first, together.
  // Set by the owner once it has counted this ball's end; the ball then does nothing more
  // until its node goes at the end of the frame.
  bool ended = false;
  float speed = 8;
  float accelerationTimer = 0;
  float deathTimer = 0;
  float immuneMultiplicatorTimer = 0;
  float immuneFiletTimer = 0;
  engine::Vec2 direction{0, 1};  // not kept at unit length

 private:
  // The unit heading and turn of `direction`, worked out again when it is no longer headingOf_
  // (NaN at first, so the first advance works them out).
  engine::Vec2 headingOf_{std::numeric_limits<float>::quiet_NaN()};
  engine::Vec2 heading_{0, 1};
  float headingDegrees_ = 0;

 public:
  engine::Ref<Player> parentScript;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::CircleCollider2D> colid;
  engine::Ref<engine::ShapeRenderer> skin;
  engine::Ref<engine::ShapeRenderer> skinned;
  engine::Ref<engine::TrailRenderer> trailLong;
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::Node> snowFx;
  std::vector<engine::Ref<Multiplicator>> multiplicatorUsed;
  int power = 1;

  void describe(engine::Fields& f) override;

  void Initialisation(engine::Vec3 pos, engine::Vec3 dir);
  void RestartForGame() {}
  void BallAdvance();

  // A gate that acts on this ball reports itself here; a gate already passed does nothing.
  // A template so that the ball needs nothing of the gate's class but its name.
  template <class Gate>
  void ContactMultiplicator(Gate& target) {
    if (HasUsed(target)) return;
    PlayGateSound();
    multiplicatorUsed.emplace_back(&target);
  }
  template <class Gate>
  bool HasUsed(const Gate& target) const {
    return std::any_of(multiplicatorUsed.begin(), multiplicatorUsed.end(),
                       [&](const engine::Ref<Multiplicator>& m) { return m.get() == &target; });
  }

  // Speed this step, with the bonus of a freshly copied ball.
  float EffectiveSpeed() const;

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision2D& collision) override;
  void onTriggerStay(engine::Collider2D& other) override;

 private:
  void PlayGateSound();
  void Bounce();
  void HitCentral();
};
