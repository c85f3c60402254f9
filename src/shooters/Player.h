#pragma once
// A shooter: the human's cannon at the bottom of the arena or the AI's at the top (isIA). It
// owns its side's ammunition (the next volley's size, the balls collected back, the live count),
// turns its cannon to aim (the human by dragging or tapping, the AI by itself, scoring the paths
// of candidate aims through the gates), fires volleys or continuous fire, and refills when the
// side's last live ball has ended.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "shooters/BallPool.h"
#include "shooters/PathTracer.h"
#include "shooters/PercentAndBallPower.h"

namespace engine {
class Camera;
class Gradient;
class Material;
class ShapeRenderer;
class TextLabel3D;
}  // namespace engine

class Ball;
class Multiplicator;

class Player : public engine::Component {
 public:
  // Size of the cannon's grow and shrink, and the reach of a tap's aim when the tap ray meets
  // nothing.
  static constexpr float kCanonScaleTime = 0.25f;
  static constexpr float kTapFallbackDistance = 8.0f;
  // Freeze time one match allows, shared by every freeze in it.
  static constexpr float kFreezeBudget = 15.0f;
  // Balls per second of the rewarded continuous boost.
  static constexpr float kBoostRate = 5.0f;

  engine::Ref<engine::ShapeRenderer> pointer;
  engine::Ref<engine::Node> pointerContainer;
  engine::Ref<engine::Node> ballContainer;
  engine::Ref<engine::Node> spawnPoint;
  engine::Ref<engine::Node> filet;
  engine::Ref<engine::Node> pointerShow;
  engine::Ref<engine::Node> trailContainer;
  engine::Ref<engine::Node> snowFx;
  bool isIA = false;
  float angleMax = 60;
  engine::Vec3 lastPos{0, 0, 0};
  float rotateSpeed = 2;
  float actualPercent = 0;
  int ballNumber = 0;
  int ballRecolted = 0;
  bool canShoot = true;
  bool freeze = false;
  float pushPower = 0.1f;
  float ballSpawnSideStep = 0;
  bool allBallReturned = true;
  int activeBalls = 0;
  float timeBetweenBalls = 0.2f;
  std::shared_ptr<engine::Material> playerMaterial;
  std::shared_ptr<engine::Gradient> trailColor;
  engine::TemplateRef explosionPrefab;
  std::vector<int> multiplicatorAvaible;
  std::vector<engine::Ref<Multiplicator>> multiplicatorOnSide;
  engine::Ref<engine::TextLabel3D> ballNumberText;
  engine::Ref<engine::TextLabel3D> ballRecoltedText;
  float timeBeforeIAFirstShoot = 1;
  float minTimeBeforeShooting = 0.5f;
  float maxTimeBeforeShooting = 1.5f;
  float timeToAim = 0.6f;
  float freezeTimer = 0;
  engine::Vec3 lastRotation{0, 0, 0};
  // Ended balls, kept for the next ones.
  BallPool ballPool;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  void RestartForGame();
  void StartGame();
  void PlayerInput();
  void ActivateCanon();
  void DeactivateCanon();
  void FreezeState(bool state);
  Ball& CreateBall(engine::Vec3 pos, engine::Vec3 dir);
  void UpdateBallNumber();
  void BallReturned(Ball& target);
  void BallDestroyed(Ball& target);
  void CheckIfAllBallReturned();
  // Takes away the long trails the last volley's balls left (each volley does, first).
  void ClearTrails();
  int GetIABalls() const;

  // Timed sequences: a volley, continuous fire, the AI's opening delay.
  engine::Sequence LaunchBalls();
  engine::Sequence ContinuousShooting();
  engine::Sequence WaitBeforeShoot();
  // The AI's turn: choose an aim (at random without gates, at one of its gates in the fixed
  // mode, by scored candidates in the adaptive mode), turn to it, fire a volley, pause, and be
  // ready again.
  engine::Sequence ShootSequence();
  // The AI's aim in the continuous mode: a new random aim, turned to, then a pause, for as long
  // as the match is on. Continuous fire shoots along wherever it points.
  engine::Sequence IAChangeDirection();

  // Scores a firing direction: the product of the powers of the shown gates crossed by the
  // bouncing path a ball fired along `dir` would take (1 when it crosses none). Changes nothing.
  // PathTracer holds the trace.
  int PathPower(engine::Vec3 dir) const;
  // That path (PathTracer::Trajectory).
  std::vector<engine::Vec3> PreviewTrajectory(engine::Vec3 dir) const;
  // The adaptive AI's search: `n` aims, one at random in each of n equal slices of the range
  // (from +1 down to -1), each scored by PathPower; returned weakest first. Leaves the cannon
  // turned to the last aim tried. The list is kept until the next search.
  const std::vector<PercentAndBallPower>& ScoreCandidates(int n);
  // Which of `n` sorted candidates the adaptive AI takes with the rating `elo`: its tens digit
  // d gives ceil(d / 10 * n - 1), within [0, n - 1].
  static int CandidateIndex(int elo, int n);
  // How much shorter the adaptive AI's pause after a shot is: the rating's last digit / 20.
  static float PaceFactor(int elo);

  // Balls per second of continuous fire at this moment.
  float ContinuousRate() const;
  // The id of this shooter's cannon tween.
  std::string CanonTweenId() const;

 private:
  int LevelBonus() const;
  // The aim that points the cannon from this shooter at `target`, as a fraction of angleMax
  // (not clamped).
  float PercentToward(engine::Vec3 target) const;
  void AimAtScreenPoint(engine::Vec2 pixel);
  void SetAim(float percent);
  engine::Camera* GameCamera() const;

  // The candidate search's buffers, kept between turns.
  std::vector<PercentAndBallPower> candidates_;
  PathTracer::Scratch searchScratch_;
};
