#include "shooters/BallPool.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "shooters/Ball.h"

Ball& BallPool::Take(const engine::TemplateRef& prefab, engine::Node& container) {
  engine::Scene& scene = container.scene();
  // Balls gone with their container (a new match) are forgotten; those whose trail went for
  // good go now.
  std::erase_if(kept_, [&](const Kept& k) {
    if (!k.ball) return true;
    if (k.trailLost && Shelved(*k.ball)) {
      scene.destroyImmediate(k.ball->node());
      return true;
    }
    return false;
  });
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
    if (it->trailHome && Shelved(*it->ball)) {
      Kept kept = std::move(*it);
      kept_.erase(std::next(it).base());
      return Revive(kept, container);
    }
  Ball& ball = *prefab.instantiate(container)->getComponent<Ball>();
  if (!haveFresh_) {
    fresh_ = FreshOf(ball);
    haveFresh_ = true;
  }
  return ball;
}

BallPool::Fresh BallPool::FreshOf(const Ball& ball) {
  Fresh f;
  f.speed = ball.speed;
  f.accelerationTimer = ball.accelerationTimer;
  f.immuneMultiplicatorTimer = ball.immuneMultiplicatorTimer;
  f.power = ball.power;
  const engine::Node& n = ball.node();
  f.position = n.localPosition();
  f.rotation = n.localRotation();
  f.scale = n.localScale();
  if (ball.trailLong) {
    const engine::Node& t = ball.trailLong->node();
    f.trailPosition = t.localPosition();
    f.trailRotation = t.localRotation();
    f.trailScale = t.localScale();
    f.trailIndex = t.siblingIndex();
    f.trailEmitting = ball.trailLong->emitting();
  }
  if (ball.snowFx) f.snowActive = ball.snowFx->activeSelf();
  return f;
}

void BallPool::Keep(Ball& ball, engine::Node& owner) {
  engine::Scene& scene = owner.scene();
  if (!shelf_) {
    shelf_ = scene.createNode("Ball Pool", &owner);
    shelf_->setActive(false);
  }
  Kept k;
  k.ball = &ball;
  k.parts = {ball.rigid.get(), ball.colid.get(), ball.skin.get(), ball.skinned.get(), ball.trail.get(), ball.snowFx.get()};
  k.trailLong = ball.trailLong;
  k.trailHome = !ball.trailLong || ball.trailLong->node().parent() == &ball.node();
  kept_.push_back(std::move(k));
  scene.retire(ball.node(), *shelf_);
}

bool BallPool::TakeBack(engine::Node& trailNode) {
  const auto* trail = trailNode.getComponent<engine::TrailRenderer>();
  if (!trail) return false;
  const auto it = std::find_if(kept_.begin(), kept_.end(),
                               [&](const Kept& k) { return !k.trailHome && k.trailLong.get() == trail; });
  if (it == kept_.end()) return false;
  if (!it->ball || !Shelved(*it->ball)) {
    it->trailLost = true;
    return false;
  }
  engine::Node& home = it->ball->node();
  trailNode.scene().retireImmediate(trailNode, home);
  trailNode.setSiblingIndex(fresh_.trailIndex);
  it->trailHome = true;
  return true;
}

int BallPool::KeptCount() const {
  return static_cast<int>(std::count_if(kept_.begin(), kept_.end(), [](const Kept& k) { return static_cast<bool>(k.ball); }));
}

bool BallPool::Shelved(const Ball& ball) const { return shelf_ && ball.node().parent() == shelf_.get(); }

Ball& BallPool::Revive(Kept& kept, engine::Node& container) {
  Ball& ball = *kept.ball;
  engine::TrailRenderer* trailLong = kept.trailLong.get();
  engine::Node& n = ball.node();
  n.setLocalPosition(fresh_.position);
  n.setLocalRotation(fresh_.rotation);
  n.setLocalScale(fresh_.scale);
  if (trailLong) {
    engine::Node& t = trailLong->node();
    t.setLocalPosition(fresh_.trailPosition);
    t.setLocalRotation(fresh_.trailRotation);
    t.setLocalScale(fresh_.trailScale);
    trailLong->setEmitting(fresh_.trailEmitting);
  }
  if (kept.parts.snowFx) kept.parts.snowFx->setActive(fresh_.snowActive);
  ball.speed = fresh_.speed;
  ball.accelerationTimer = fresh_.accelerationTimer;
  ball.immuneMultiplicatorTimer = fresh_.immuneMultiplicatorTimer;
  ball.power = fresh_.power;
  ball.multiplicatorUsed.clear();
  ball.ended = false;
  ball.parentScript = nullptr;
  n.scene().revive(n, container);
  // Revived objects are new ones: the ball's references to its own parts are taken again.
  const Parts& p = kept.parts;
  ball.rigid = p.rigid;
  ball.colid = p.colid;
  ball.skin = p.skin;
  ball.skinned = p.skinned;
  ball.trail = p.trail;
  ball.trailLong = trailLong;
  ball.snowFx = p.snowFx;
  return ball;
}
