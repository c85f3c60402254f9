/*
 * Carries a gate from hidden to shown to crossed. SetValue loads a tier from the tuning table,
 * ActivateMultiplicator and DeactivateMultiplicator switch the trigger and tween the scale, and a
 * ball entering the trigger leads through AddBalls to new balls, match feedback and a coloured
 * burst. The list of used gates on each ball is what stops a gate from multiplying the same ball,
 * or the balls it has just added, again. Tiers and tuning are read through GameManager::instance,
 * which must be set before a gate is given a value or crossed.
 */
#include "arena/Multiplicator.h"

#include <cmath>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TemplateRef.h"
#include "engine/motion/TweenManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "ui/MatchJuice.h"

namespace {

constexpr float kScaleSeconds = 0.25f;

// `v` turned clockwise by `degrees`, seen with x to the right and y up.
engine::Vec2 turnedClockwise(engine::Vec2 v, float degrees) {
  // Turning (0, 1), straight up, by 90 degrees gives (1, 0), to the right; the length does not
  // change.
  const float a = degrees * engine::kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

}  // namespace

void Multiplicator::describe(engine::Fields& f) {
  f.ref("skin", skin);
  f.ref("colid", colid);
  f.ref("multiX10Fx", multiX10Fx);
  f.ref("mystery", mystery);
  f.field("id", id);
  f.field("power", power);
  f.ref("valueText", valueText);
  // Only the collider and the label are required. The skin, multiX10Fx and mystery may be absent,
  // so they are tested before use.
  f.check("colid", [this] { return static_cast<bool>(colid); }, "needs the gate's trigger collider");
  f.check("colid", [this] { return !colid || colid->isTrigger(); }, "must be a trigger");
  f.check("valueText", [this] { return static_cast<bool>(valueText); }, "needs the gate's value label");
}

// The instance number keeps gates apart, so killing one gate's tween leaves the others running.
std::string Multiplicator::scaleTweenId() const { return "MultiScale" + std::to_string(node().instanceId()); }

void Multiplicator::Initialisation() {
  if (multiX10Fx) multiX10Fx->setActive(false);
}

void Multiplicator::DeactivateMultiplicator(bool immediate) {
  engine::TweenManager& tweens = scene().system<engine::TweenManager>();
  const std::string tweenId = scaleTweenId();
  // A grow tween still running would keep writing the scale against the change made here. The
  // trigger does not wait for the shrink, so balls pass a shrinking gate without effect.
  tweens.killAll(tweenId);
  if (immediate)
    node().setLocalScale({0, 0, 0});
  else
    tweens.scale(node(), {0, 0, 0}, kScaleSeconds).setId(tweenId);
  colid->setEnabled(false);
}

void Multiplicator::ActivateMultiplicator() {
  engine::TweenManager& tweens = scene().system<engine::TweenManager>();
  const std::string tweenId = scaleTweenId();
  tweens.killAll(tweenId);
  tweens.scale(node(), {1, 1, 1}, kScaleSeconds).setId(tweenId);
  colid->setEnabled(true);
  if (mystery) mystery->setActive(false);
}

void Multiplicator::SetValue(int value) {
  const MultiplicatorPalier& tier = GameManager::instance->prefScript->mutiplicatorsData.at(value);
  id = value;
  if (skin && tier.material) skin->material() = *tier.material;
  power = tier.ballAdded;
  std::string label = "x";  // appended, not concatenated: g++ 12 warns falsely on "x" + string
  label += std::to_string(power + 1);
  valueText->setText(std::move(label));
}

void Multiplicator::ShowX10Fx() {
  if (multiX10Fx) multiX10Fx->setActive(true);
}

void Multiplicator::onTriggerEnter(engine::Collider2D& other) {
  if (!other.node().compareTag("Ball")) return;
  Ball* ball = other.node().getComponent<Ball>();
  if (!ball) return;
  if (ball->immuneMultiplicatorTimer <= 0 && !ball->HasUsed(*this)) {
    // Listed first, so the balls added next inherit this gate and pass it without effect.
    ball->ContactMultiplicator(*this);
    AddBalls(*ball);
  }
  // Once revealed, the cover is inactive, so later balls do not replay the effect until a cover is
  // shown again.
  if (mystery && mystery->activeInHierarchy()) RevealMystery();
}

void Multiplicator::AddBalls(Ball& origin) {
  const PrefAndConst& pref = *GameManager::instance->prefScript;
  Player& owner = *origin.parentScript;
  const engine::Vec2 d = origin.direction;
  // A ball with no heading gets a zero q instead of a division by zero, so its added balls are not
  // shifted.
  const float len = glm::length(d);
  // The heading turned a quarter clockwise: the side the first added ball turns to.
  const engine::Vec2 q = len > 0 ? engine::Vec2(d.y, -d.x) / len : engine::Vec2(0, 0);
  const engine::Vec3 p = origin.node().position();
  int made = 0;
  // Added balls alternate sides and step outwards in pairs. With power 4, an anglePerBall of 10
  // and a ballDecal of 0.5, they turn 10, -10, 20 and -20 degrees clockwise and shift 0.5, -0.5, 1
  // and -1 along q.
  for (int k = 0; k < power; ++k) {
    if (owner.ballContainer->childCount() > pref.maxBallsPerPlayer) {
      engine::Log::debug("Too much balls");
      break;
    }
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    const float rank = static_cast<float>(k / 2 + 1);
    const engine::Vec2 dir = turnedClockwise(d, side * rank * pref.anglePerBall);
    const engine::Vec2 shift = q * (side * rank * pref.ballDecal);
    Ball& added = owner.CreateBall({p.x + shift.x, p.y + shift.y, p.z}, {dir.x, dir.y, 0});
    added.accelerationTimer = pref.TimeAddedSpeed;
    added.power = origin.power;
    added.multiplicatorUsed.insert(added.multiplicatorUsed.end(), origin.multiplicatorUsed.begin(),
                                   origin.multiplicatorUsed.end());
    ++made;
  }
  // Reports the balls really made, which can be fewer than power when the cap ends the loop early.
  if (MatchJuice* juice = GameManager::instance->juiceScript.get()) juice->GateCrossed(*this, made);

  // A reused copy comes back with its template's burst settings, so the tier's colour has to be
  // applied after every play.
  engine::Node* fx = PlayEffect(pref.multiFx);
  if (!fx || fx->childCount() == 0) return;
  const MultiplicatorPalier& tier = pref.mutiplicatorsData.at(id);
  // The tier's colour, opaque: the gates themselves are translucent, the sparks are not.
  if (auto* burst = fx->child(0)->getComponent<engine::ParticleBurst>(); burst && tier.material)
    burst->settings().colors = {tier.material->color.withAlpha(1)};
}

void Multiplicator::RevealMystery() {
  PlayEffect(GameManager::instance->prefScript->mysteryRevelationFx);
  mystery->setActive(false);
}

engine::Node* Multiplicator::PlayEffect(const engine::TemplateRef& fx) {
  if (!fx) return nullptr;
  // The manager's route reuses kept copies; without a manager a fresh copy is made each time.
  if (LevelManager* levels = GameManager::instance->levelManager.get()) return levels->PlayEffect(fx, node().position());
  engine::Node* made = fx.instantiate(scene());
  made->setPosition(node().position());
  return made;
}
