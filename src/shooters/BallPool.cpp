/*
 * Recycles a shooter's ended balls through two lists. Keep files a ball by whether its long trail
 * is still its child: in home_ if so, in away_ if not, and TakeBack moves it across once the trail
 * returns. Take hands out the last kept home_ ball that has reached the shelf, or instantiates the
 * template when there is none. A kept ball changes parent only at the end of the frame, so Shelved
 * tests the parent to tell whether it can be reused yet.
 */
#include "shooters/BallPool.h"

#include <algorithm>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/TemplateRef.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "shooters/Ball.h"

namespace {

// Orders the kept balls waiting with their trail as a heap, the last kept on top.
constexpr auto kKeptBefore = [](const auto& a, const auto& b) { return a.order < b.order; };

}  // namespace

Ball& BallPool::Take(const engine::TemplateRef& prefab, engine::Node& container) {
  if (lost_ > 0) DropLost(container.scene());
  // The last kept of the balls on the shelf with their trail. Those kept in this frame are not
  // there yet: they go back on the heap, and those gone with their container are forgotten.
  std::optional<Kept> ready;
  // `end` splits home_ into the heap before it and the popped entries after it. With orders 5, 6
  // and 7, where 7 was kept in this frame, 7 is popped and passed over, 6 becomes `ready`, and 7
  // is pushed back below to join 5.
  auto end = home_.end();
  while (end != home_.begin() && !ready) {
    std::pop_heap(home_.begin(), end, kKeptBefore);
    --end;
    if (end->ball && Shelved(*end->ball)) ready = std::move(*end);
  }
  // The moved-from and the gone read as no ball.
  std::size_t heap = static_cast<std::size_t>(end - home_.begin());
  home_.erase(std::remove_if(end, home_.end(), [](const Kept& k) { return !k.ball; }), home_.end());
  while (heap < home_.size()) std::push_heap(home_.begin(), home_.begin() + static_cast<std::ptrdiff_t>(++heap), kKeptBefore);
  if (ready) return Revive(*ready, container);
  Ball& ball = *prefab.instantiate(container)->getComponent<Ball>();
  // Read before the caller can change the copy. The values are taken once and serve every later
  // revival, so a pool must be given the same template each time.
  if (!haveFresh_) {
    fresh_ = FreshOf(ball);
    haveFresh_ = true;
  }
  return ball;
}

void BallPool::DropLost(engine::Scene& scene) {
  for (std::vector<Kept>* list : {&home_, &away_})
    std::erase_if(*list, [&](const Kept& k) {
      if (!k.trailLost) return false;
      // Still under its old container until the frame ends: the entry stays, and so does its count
      // in lost_, so that a later Take tries again.
      if (k.ball && !Shelved(*k.ball)) return false;
      if (k.ball) scene.destroyImmediate(k.ball->node());
      --lost_;
      return true;
    });
  // Erasing entries can break the heap order that Take's pop_heap relies on.
  std::make_heap(home_.begin(), home_.end(), kKeptBefore);
}

void BallPool::DropGone() {
  for (std::vector<Kept>* list : {&home_, &away_})
    std::erase_if(*list, [&](const Kept& k) {
      if (k.ball) return false;
      if (k.trailLost) --lost_;
      return true;
    });
  std::make_heap(home_.begin(), home_.end(), kKeptBefore);
  // Waiting until the lists have about doubled keeps the sweeps rare: with 10 entries left, the
  // next one comes at 84. The initial 0 makes the first Keep sweep empty lists and set 64.
  dropGoneAt_ = 2 * (home_.size() + away_.size()) + 64;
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
  if (home_.size() + away_.size() >= dropGoneAt_) DropGone();
  Kept k;
  k.order = nextOrder_++;
  k.ball = &ball;
  k.parts = {ball.rigid.get(), ball.colid.get(), ball.skin.get(), ball.skinned.get(), ball.trail.get(), ball.snowFx.get()};
  k.trailLong = ball.trailLong;
  // A long trail under another parent was handed over; its ball must wait in away_, where Take
  // does not look.
  const bool trailHome = !ball.trailLong || ball.trailLong->node().parent() == &ball.node();
  if (trailHome) {
    home_.push_back(std::move(k));
    std::push_heap(home_.begin(), home_.end(), kKeptBefore);
  } else {
    away_.push_back(std::move(k));
  }
  scene.retire(ball.node(), *shelf_);
}

bool BallPool::TakeBack(engine::Node& trailNode) {
  const auto* trail = trailNode.getComponent<engine::TrailRenderer>();
  if (!trail) return false;
  // A trail is in one kept ball at most; the trail container is cleared from its last trail, so
  // the search starts from the last kept.
  const auto found = std::find_if(away_.rbegin(), away_.rend(), [&](const Kept& k) { return k.trailLong.get() == trail; });
  if (found == away_.rend()) return false;
  // base() points one past the element found, so one step back gives the iterator that erase
  // needs.
  const auto it = std::prev(found.base());
  if (!it->ball || !Shelved(*it->ball)) {
    // Counted once per ball, because DropLost and DropGone take one off lost_ when they erase the
    // entry.
    if (!it->trailLost) ++lost_;
    it->trailLost = true;
    return false;
  }
  engine::Node& home = it->ball->node();
  trailNode.scene().retireImmediate(trailNode, home);
  trailNode.setSiblingIndex(fresh_.trailIndex);
  Kept kept = std::move(*it);
  away_.erase(it);
  home_.push_back(std::move(kept));
  std::push_heap(home_.begin(), home_.end(), kKeptBefore);
  return true;
}

int BallPool::KeptCount() const {
  const auto live = [](const Kept& k) { return static_cast<bool>(k.ball); };
  return static_cast<int>(std::count_if(home_.begin(), home_.end(), live) + std::count_if(away_.begin(), away_.end(), live));
}

bool BallPool::Shelved(const Ball& ball) const { return shelf_ && ball.node().parent() == shelf_.get(); }

// Resets the state, revives the node, then restores the references, in that order. The flight
// timer, net immunity and direction are left as the last flight ended; Ball::Initialisation sets
// them for the next one.
Ball& BallPool::Revive(Kept& kept, engine::Node& container) {
  Ball& ball = *kept.ball;
  // Fetched before the revive, after which the Ref would read as none.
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
