#pragma once
// A shooter's balls kept for reuse, so that a volley in a long match makes no new objects. A
// ball that ends waits, inactive, under the pool's shelf node and comes back as a fresh copy of
// the ball template would: the same lifecycle, instance numbers and place in the frame loop
// (Scene::revive), its own state reset here. Its long trail may have been handed to the
// shooter's trail container when it ended; the ball is reused once the trail came back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CircleCollider2D;
class Node;
class Rigidbody2D;
class Scene;
class ShapeRenderer;
class TemplateRef;
class TrailRenderer;
}  // namespace engine

class Ball;

class BallPool {
 public:
  // A ball under `container`: a kept one made new again, else a fresh copy of `prefab`. The
  // shelf is made under `owner` when first needed.
  Ball& Take(const engine::TemplateRef& prefab, engine::Node& container);
  // Keeps an ended ball; it leaves its container at the end of the frame, as a destroyed one.
  void Keep(Ball& ball, engine::Node& owner);
  // Puts a long trail that was handed over back into its kept ball. False when its ball is not
  // here (yet): the trail then goes as before, and so does the ball when it comes up.
  bool TakeBack(engine::Node& trailNode);
  // Balls waiting here.
  int KeptCount() const;

 private:
  // The parts a ball refers to, as plain pointers: references to it read as none once it is
  // revived, its own included.
  struct Parts {
    engine::Rigidbody2D* rigid = nullptr;
    engine::CircleCollider2D* colid = nullptr;
    engine::ShapeRenderer* skin = nullptr;
    engine::ShapeRenderer* skinned = nullptr;
    engine::TrailRenderer* trail = nullptr;
    engine::Node* snowFx = nullptr;
  };
  struct Kept {
    std::uint64_t order = 0;  // when it was kept: the last kept of those ready comes back first
    engine::Ref<Ball> ball;
    Parts parts;
    engine::Ref<engine::TrailRenderer> trailLong;
    bool trailLost = false;
  };
  // What a fresh copy of the template starts with, taken from the first one.
  struct Fresh {
    float speed = 0, accelerationTimer = 0, immuneMultiplicatorTimer = 0;
    int power = 1;
    engine::Vec3 position{0, 0, 0}, scale{1, 1, 1};
    engine::Quat rotation{1, 0, 0, 0};
    engine::Vec3 trailPosition{0, 0, 0}, trailScale{1, 1, 1};
    engine::Quat trailRotation{1, 0, 0, 0};
    int trailIndex = 0;
    bool trailEmitting = true;
    bool snowActive = false;
  };

  static Fresh FreshOf(const Ball& ball);
  Ball& Revive(Kept& kept, engine::Node& container);
  bool Shelved(const Ball& ball) const;
  // Destroys the kept balls whose trail went for good once they are on the shelf.
  void DropLost(engine::Scene& scene);
  // Forgets the balls gone with their container (a new match), now and then.
  void DropGone();

  engine::Ref<engine::Node> shelf_;
  // Kept balls: those with their long trail (or none), a heap with the last kept on top, and
  // those whose long trail was handed to the trail container, in the order they were kept.
  std::vector<Kept> home_;
  std::vector<Kept> away_;
  std::uint64_t nextOrder_ = 0;
  int lost_ = 0;  // kept balls whose trail went for good, still to destroy
  std::size_t dropGoneAt_ = 0;
  Fresh fresh_;
  bool haveFresh_ = false;
};
