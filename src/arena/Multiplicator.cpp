#include "arena/Multiplicator.h"

#include "engine/Collider2D.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShapeRenderer.h"
#include "engine/TextLabel3D.h"
#include "engine/TweenManager.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"

namespace {
constexpr float kScaleSeconds = 0.25f;
}

void Multiplicator::describe(engine::Fields& f) {
  f.ref("skin", skin);
  f.ref("colid", colid);
  f.ref("multiX10Fx", multiX10Fx);
  f.ref("mystery", mystery);
  f.field("id", id);
  f.field("power", power);
  f.ref("valueText", valueText);
  f.check("colid", [this] { return static_cast<bool>(colid); }, "needs the gate's trigger collider");
  f.check("colid", [this] { return !colid || colid->isTrigger(); }, "must be a trigger");
  f.check("valueText", [this] { return static_cast<bool>(valueText); }, "needs the gate's value label");
}

std::string Multiplicator::scaleTweenId() const { return "MultiScale" + std::to_string(node().instanceId()); }

void Multiplicator::Initialisation() {
  if (multiX10Fx) multiX10Fx->setActive(false);
}

void Multiplicator::DeactivateMultiplicator(bool immediate) {
  engine::TweenManager& tweens = scene().tweens();
  const std::string tweenId = scaleTweenId();
  tweens.killAll(tweenId);
  if (immediate)
    node().setLocalScale({0, 0, 0});
  else
    tweens.scale(node(), {0, 0, 0}, kScaleSeconds).setId(tweenId);
  colid->setEnabled(false);
}

void Multiplicator::ActivateMultiplicator() {
  engine::TweenManager& tweens = scene().tweens();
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
  valueText->setText("x" + std::to_string(power + 1));
}
