#pragma once
// A small arena for shooter and ball tests, built in code around the real ball template: the
// tuning constants, a game manager that only holds state (its own start-up does not run), two
// shooters with their cannons, spawn points and nets, side walls and a central bar. The AI
// stays quiet unless a test lets it shoot.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/loader/SceneLoader.h"
#include "support/TestWorld.h"

class Ball;
class GameManager;
class LevelManager;
class Player;
class PrefAndConst;
class SoundManager;

namespace shooters_test {

class ShooterRig {
 public:
  struct Config {
    bool withCamera = true;     // a camera looking at the arena, for tap aiming
    bool withTapPlane = true;   // the 3D plane at z = 0 that taps land on
  };
  ShooterRig() : ShooterRig(Config{}) {}
  explicit ShooterRig(Config config);
  ~ShooterRig();

  support::TestWorld& world() { return *world_; }
  engine::Scene& scene() { return world_->scene(); }

  // Both shooters reset; gameOn set, the start delay over, the AI held back.
  void startMatch();
  // A ball of `owner` at `pos` heading along `dir`, as a volley would make it.
  Ball& fire(Player& owner, engine::Vec2 pos, engine::Vec2 dir, int power = 1);
  // Removes walls and bar, for free flight.
  void openField();
  std::vector<Ball*> balls(Player& owner) const;
  // The screen pixel where a world point appears.
  engine::Vec2 screenPoint(engine::Vec3 world) const;

  GameManager* game = nullptr;
  PrefAndConst* pref = nullptr;
  LevelManager* level = nullptr;
  SoundManager* sound = nullptr;
  Player* human = nullptr;
  Player* ia = nullptr;
  engine::Node* bar = nullptr;
  engine::Node* leftWall = nullptr;
  engine::Node* rightWall = nullptr;

 private:
  Player* makeShooter(const char* name, float y, bool isIA);

  engine::ComponentRegistry types_;
  engine::AssetRegistry assets_;
  std::unique_ptr<engine::SceneLoader> loader_;
  std::unique_ptr<support::TestWorld> world_;
};

}  // namespace shooters_test
