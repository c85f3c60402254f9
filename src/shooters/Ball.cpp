#include "shooters/Ball.h"

#include <cmath>

#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "ui/HapticManager.h"
#include "ui/SoundManager.h"

void Ball::describe(engine::Fields& f) {
  f.ref("rigid", rigid);
  f.ref("colid", colid);
  f.ref("skin", skin);
  f.ref("skinned", skinned);
  f.ref("trailLong", trailLong);
  f.ref("trail", trail);
  f.ref("snowFx", snowFx);
  f.field("speed", speed);
  f.field("accelerationTimer", accelerationTimer);
  f.field("immuneMultiplicatorTimer", immuneMultiplicatorTimer);
  f.check("rigid", static_cast<bool>(rigid), "needs the ball's rigid body");
  f.check("speed", speed > 0, "must be above 0");
}

void Ball::awake() {
  // Balls fly through one another: only walls, the bar, gates and nets concern them.
  scene().system<engine::PhysicsWorld>().setLayerCollision(node().layer(), node().layer(), false);
}

void Ball::Initialisation(engine::Vec3 pos, engine::Vec3 dir) {
  direction = {dir.x, dir.y};
  node().setPosition(pos);
  // The body follows its node only at the next step; place it now so ray casts and the first
  // advance start from here.
  if (rigid && rigid->simulated()) rigid->setPosition({pos.x, pos.y});
  multiplicatorUsed.clear();
  multiplicatorUsed.reserve(kUsualGates);
  deathTimer = kFlightTime;
  immuneFiletTimer = GameManager::instance->prefScript->securityTime;
  if (snowFx) snowFx->setActive(false);
  // The trails start at the spawn point, not wherever the template was made.
  if (trail) trail->clear();
  if (trailLong) trailLong->clear();
}

float Ball::EffectiveSpeed() const {
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  return speed + pref.addedSpeedToBall * (accelerationTimer / pref.TimeAddedSpeed);
}

void Ball::BallAdvance() {
  // The direction changes only at a bounce: its unit heading and turn are kept until then.
  if (direction != headingOf_) {
    headingOf_ = direction;
    const float len = glm::length(direction);
    heading_ = len > 0 ? direction / len : engine::Vec2(0, 0);
    // Local up along the heading: a turn about z by the angle from world up to the heading.
    headingDegrees_ = std::atan2(-direction.x, direction.y) * engine::kRadToDeg;
  }
  const float step = scene().time().fixedDeltaTime();
  engine::Rigidbody2D& body = *rigid;
  body.setPositionAndRotation(body.position() + heading_ * EffectiveSpeed() * step, headingDegrees_);
}

void Ball::fixedUpdate() {
  if (ended || !parentScript || parentScript->freeze) return;
  rigid->stop();
  if (deathTimer > 0) BallAdvance();
}

void Ball::update() {
  const GameManager* game = GameManager::instance.get();
  if (ended || !game || !game->gameOn || !parentScript || parentScript->freeze) return;
  const float dt = scene().time().deltaTime();
  if (accelerationTimer > 0) accelerationTimer -= dt;
  if (deathTimer > 0) {
    deathTimer -= dt;
    if (deathTimer <= 0) {
      // Flight over: glide home, where the net collects the ball.
      scene().system<engine::TweenManager>().move(node(), parentScript->spawnPoint->position(), kReturnGlide);
      immuneMultiplicatorTimer = kReturnImmunity;
    }
  }
  if (immuneFiletTimer > 0) immuneFiletTimer -= dt;
  if (immuneMultiplicatorTimer > 0) immuneMultiplicatorTimer -= dt;
}

void Ball::onCollisionEnter(const engine::Collision2D& collision) {
  if (ended) return;
  const bool central = collision.tag() == "Central";
  if (!central && collision.tag() != "Wall") return;
  Bounce();
  if (central) HitCentral();
}

void Ball::Bounce() {
  const GameManager& game = *GameManager::instance;
  const PrefAndConst& pref = *game.prefScript;
  const engine::Vec2 from = rigid->position();
  const auto hit = scene().system<engine::PhysicsWorld>().raycast(from, direction, kBounceRay,
                                                                  static_cast<std::uint32_t>(pref.wallLayer));
  if (!hit) return;
  const engine::Vec2 n = hit->normal;
  const engine::Vec2 reflected = direction - 2.0f * glm::dot(direction, n) * n;
  const engine::Vec3 forward = pref.GoOnlyForward(*parentScript, {reflected, 0});
  direction = {forward.x, forward.y};
}

void Ball::HitCentral() {
  GameManager& game = *GameManager::instance;
  // Everything the owner and the bar need, read before the ball is gone.
  Player& owner = *parentScript;
  const float barY = game.levelManager->centralBar->node().position().y;
  const float sign = barY - node().position().y >= 0 ? 1.0f : -1.0f;
  const float push = (owner.freeze ? 0.0f : owner.pushPower * static_cast<float>(power)) * sign;
  game.levelManager->MoveCentralBar(push);
  owner.BallDestroyed(*this);
  if (game.soundScript) {
    if (owner.isIA)
      game.soundScript->PlayIAPopSound();
    else
      game.soundScript->PlayPlayerPopSound();
  }
  game.ReportBallTouchedCentral(owner);
  if (!owner.isIA) HapticManager::Haptic(HapticForce::Light);
}

void Ball::onTriggerStay(engine::Collider2D& other) {
  if (ended || !other.node().compareTag("PlayerWall") || immuneFiletTimer > 0 || !parentScript) return;
  parentScript->BallReturned(*this);
}

void Ball::PlayGateSound() {
  SoundManager* sound = GameManager::instance->soundScript.get();
  if (!sound || !parentScript) return;
  if (parentScript->isIA)
    sound->PlayIAXSound();
  else
    sound->PlayPlayerXSound();
}
