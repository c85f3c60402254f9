/*
 * Runs one shooter from reset to refill. On each frame of a match, update() either spends freeze
 * time, starts the AI's ShootSequence or reads the human's pointer, and both ways of aiming end in
 * LaunchBalls. Balls come from ballPool through CreateBall and report back through BallReturned or
 * BallDestroyed; when activeBalls falls to 0, CheckIfAllBallReturned sets up the next volley. The
 * flags canShoot and allBallReturned together hold back a new volley until the last one is over.
 * RestartForGame has to run before any shot, because it creates the container the balls are placed
 * in.
 */
#include "shooters/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Ball.h"
#include "shooters/PathTracer.h"
#include "shooters/PercentAndBallPower.h"
#include "ui/CameraManager.h"
#include "ui/MenuManager.h"
#include "ui/SoundManager.h"
#include "ui/TutorialHand.h"

namespace {

const engine::Vec3 kWorldForward{0, 0, 1};

// Signed angle in degrees from `from` to `to` in the xy plane, positive counter-clockwise (the
// positive sense of a turn about z).
float signedAngleAboutZ(engine::Vec3 from, engine::Vec3 to) {
  // Only x and y count. From (0, 1) to (-1, 0) the cross is 1 and the dot 0, giving +90 degrees,
  // so a target to the left of an upright cannon has a positive angle.
  const float cross = from.x * to.y - from.y * to.x;
  const float dot = from.x * to.x + from.y * to.y;
  return std::atan2(cross, dot) * engine::kRadToDeg;
}

// The four-iterator form of std::equal also compares lengths, so gradients with different numbers
// of keys are unequal instead of being read past the end. Exact float comparison is enough here,
// since a reused ball's keys were set from the same gradient.
bool SameKeys(const engine::Gradient& a, const engine::Gradient& b) {
  return std::equal(a.keys().begin(), a.keys().end(), b.keys().begin(), b.keys().end(),
                    [](const engine::Gradient::Key& x, const engine::Gradient::Key& y) {
                      return x.t == y.t && x.color == y.color;
                    });
}

}  // namespace

void Player::describe(engine::Fields& f) {
  f.ref("pointer", pointer);
  f.ref("pointerContainer", pointerContainer);
  f.ref("spawnPoint", spawnPoint);
  f.ref("filet", filet);
  f.ref("pointerShow", pointerShow);
  f.ref("trailContainer", trailContainer);
  f.ref("snowFx", snowFx);
  f.field("isIA", isIA);
  f.field("angleMax", angleMax);
  f.field("rotateSpeed", rotateSpeed);
  f.field("pushPower", pushPower);
  f.field("ballSpawnSideStep", ballSpawnSideStep);
  f.field("timeBetweenBalls", timeBetweenBalls);
  f.asset("playerMaterial", playerMaterial);
  f.asset("trailColor", trailColor);
  f.templ("explosionPrefab", explosionPrefab);
  f.ref("ballNumberText", ballNumberText);
  f.ref("ballRecoltedText", ballRecoltedText);
  f.field("timeBeforeIAFirstShoot", timeBeforeIAFirstShoot);
  f.field("minTimeBeforeShooting", minTimeBeforeShooting);
  f.field("maxTimeBeforeShooting", maxTimeBeforeShooting);
  f.field("timeToAim", timeToAim);
  for (const auto& [name, present] :
       {std::pair{"pointerContainer", static_cast<bool>(pointerContainer)},
        {"spawnPoint", static_cast<bool>(spawnPoint)}, {"filet", static_cast<bool>(filet)},
        {"trailContainer", static_cast<bool>(trailContainer)}})
    f.check(name, present, "needs its node");
  // PercentToward and AimAtScreenPoint divide by angleMax, and a negative value would mirror the
  // aim.
  f.check("angleMax", angleMax > 0, "must be above 0");
  f.check("timeBetweenBalls", timeBetweenBalls >= 0, "must not be negative");
  // The two values are the bounds of the random pauses in ShootSequence and IAChangeDirection.
  f.check("maxTimeBeforeShooting", maxTimeBeforeShooting >= minTimeBeforeShooting,
          "must not be below minTimeBeforeShooting");
  f.check("ballRecoltedText", [this] { return !ballRecoltedText || ballRecoltedText->node().parent(); },
          "needs a parent node (shown only while balls were collected)");
}

void Player::Initialisation() {
  if (pointer && playerMaterial) pointer->material() = *playerMaterial;
}

int Player::LevelBonus() const { return isIA ? GetIABalls() : GameManager::instance->ballLevel; }

// The AI's balls on top of baseBalls. The fixed mode goes by level: with a ball every 3 levels,
// level 7 gives floor(2.33) = 2. The adaptive mode goes by rating: 1250 over a base of 1000 gives
// 2.
int Player::GetIABalls() const {
  const GameManager& game = *GameManager::instance;
  const PrefAndConst& pref = *game.prefScript;
  if (!game.AdaptiveAI) {
    const float steps = static_cast<float>(game.level) / static_cast<float>(pref.addBallEveryLevelIA);
    return std::min(pref.maxBallsIA, static_cast<int>(std::floor(steps)));
  }
  // The lower bound first: whatever the tuning, the AI keeps at least one ball per volley
  // unless maxBallsIA itself is below that.
  int r = (game.elo - pref.baseElo) / 100;
  // A low rating makes the bonus negative. With baseBalls 3, a rating 600 below the base gives -6,
  // raised here to -2, so the volley is 3 - 2 = 1 ball.
  if (r < 1 - pref.baseBalls)
    r = 1 - pref.baseBalls;
  else if (r > pref.maxBallsIA)
    r = pref.maxBallsIA;
  engine::Log::debug("With an elo of ", game.elo, " the ia gain ", r, "balls");
  return r;
}

// Puts the shooter back to its opening state. StartGame must come after it, as the last step here
// stops every sequence this shooter is running, including volleys and AI loops left from the
// previous match.
void Player::RestartForGame() {
  ballRecolted = 0;
  const int bonus = LevelBonus();
  allBallReturned = true;
  canShoot = true;
  freeze = false;
  freezeTimer = kFreezeBudget;
  ballNumber = GameManager::instance->prefScript->baseBalls + bonus;
  UpdateBallNumber();
  activeBalls = 0;
  // At once, so that no ball of the old match reports to this shooter again.
  if (ballContainer) scene().destroyImmediate(*ballContainer);
  ballContainer = scene().createNode("Ball Container", &node());
  // ShootSequence and IAChangeDirection begin their turn from lastRotation, so clearing it makes
  // the first turn of a match start from straight ahead.
  lastRotation = {0, 0, 0};
  if (pointerContainer) pointerContainer->setLocalRotation(engine::quatFromEuler(lastRotation));
  if (pointerShow) pointerShow->setActive(false);
  if (snowFx) snowFx->setActive(false);
  ActivateCanon();
  stopAllSequences();
}

// The instance id keeps the two shooters apart: killing one cannon's tween by id leaves the
// other's running.
std::string Player::CanonTweenId() const { return "CanonScale" + std::to_string(node().instanceId()); }

void Player::ActivateCanon() {
  actualPercent = 0;
  // A shooter without a cannon (a bare one in a test arena) only keeps its counts.
  if (!pointerContainer) return;
  pointerContainer->setRotation(engine::angleAxis(angleMax * actualPercent, kWorldForward));
  const std::string id = CanonTweenId();
  // A shrink still under way would fight the new growth over the same scale, so it is killed
  // first. DeactivateCanon uses the same id for the opposite case.
  scene().system<engine::TweenManager>().killAll(id);
  scene().system<engine::TweenManager>().scale(*pointerContainer, {1, 1, 1}, kCanonScaleTime).setId(id);
}

void Player::DeactivateCanon() {
  if (!pointerContainer) return;
  const std::string id = CanonTweenId();
  scene().system<engine::TweenManager>().killAll(id);
  scene().system<engine::TweenManager>().scale(*pointerContainer, {0, 0, 0}, kCanonScaleTime).setId(id);
}

// Switches the flag and the effects only. The time is counted down in update(), and LaunchBalls
// waits on the flag between balls.
void Player::FreezeState(bool state) {
  freeze = state;
  if (ballContainer) {
    for (const auto& child : ballContainer->children())
      if (Ball* ball = child->getComponent<Ball>(); ball && ball->snowFx) ball->snowFx->setActive(state);
  }
  if (LevelManager* level = GameManager::instance->levelManager.get(); level && level->freezeFx)
    level->freezeFx->setActive(state);
  if (snowFx) snowFx->setActive(state);
}

// Needs the ballContainer made by RestartForGame. Each call adds one to activeBalls, which must be
// matched by exactly one BallReturned or BallDestroyed, or the side never refills.
Ball& Player::CreateBall(engine::Vec3 pos, engine::Vec3 dir) {
  Ball* ball = &ballPool.Take(GameManager::instance->prefScript->ballPrefab, *ballContainer);
  if (playerMaterial) {
    if (ball->skin) ball->skin->material() = *playerMaterial;
    if (ball->skinned) ball->skinned->material() = *playerMaterial;
  }
  // A kept ball already wears this shooter's trail colours.
  if (trailColor && ball->trail && !SameKeys(ball->trail->colorGradient(), *trailColor))
    ball->trail->setColorGradient(*trailColor);
  ball->parentScript = this;
  ball->Initialisation(pos, dir);
  activeBalls += 1;
  return *ball;
}

void Player::UpdateBallNumber() {
  if (ballNumberText) ballNumberText->setText(std::to_string(ballNumber));
  if (ballRecoltedText) {
    // The label's parent is switched, so whatever else hangs under it disappears together with a
    // count of zero.
    ballRecoltedText->node().parent()->setActive(ballRecolted != 0);
    std::string text = "+";
    text += std::to_string(ballRecolted);
    ballRecoltedText->setText(std::move(text));
  }
}

void Player::BallReturned(Ball& target) {
  // A ball may report its end more than once; the flag lets only the first report count, so
  // activeBalls is not lowered twice for one ball.
  if (target.ended) return;
  target.ended = true;
  ballPool.Keep(target, node());
  // Added before the check below, so that the last ball home still counts toward the volley being
  // refilled.
  ballRecolted += target.power;
  activeBalls -= 1;
  if (SoundManager* sound = GameManager::instance->soundScript.get(); sound && !isIA) sound->PlayCollectSound();
  CheckIfAllBallReturned();
  // Comes after the check, which may have changed both counts, so the labels show the refilled
  // volley and not the old one.
  UpdateBallNumber();
}

// The counterpart of BallReturned for a lost ball: its power is not added to ballRecolted, so it
// brings nothing to the next volley.
void Player::BallDestroyed(Ball& target) {
  if (target.ended) return;
  target.ended = true;
  // Read before the ball is handed to the pool, so the explosion plays where the ball ended.
  const engine::Vec3 at = target.node().position();
  if (target.trailLong && trailContainer) {
    // The long trail is moved out of the ball so that it can stay in the arena after the ball has
    // gone; ClearTrails collects it when the next volley starts.
    target.trailLong->node().setParent(trailContainer.get());
    target.trailLong->setEmitting(false);
  }
  ballPool.Keep(target, node());
  activeBalls -= 1;
  CheckIfAllBallReturned();
  UpdateBallNumber();
  GameManager::instance->levelManager->PlayEffect(explosionPrefab, at);
}

void Player::CheckIfAllBallReturned() {
  if (activeBalls != 0) return;
  GameManager& game = *GameManager::instance;
  // During a match the last ball refills the side. After the match only the human's last ball
  // marks the game finished; the AI's does nothing.
  if (game.gameOn) {
    allBallReturned = true;
    // With baseBalls 3, a bonus of 2 and 4 collected, the next volley has 9 balls. The collected
    // count is cleared only after it has been used, so it carries over once.
    ballNumber = LevelBonus() + game.prefScript->baseBalls + ballRecolted;
    ballRecolted = 0;
    // ActivateCanon also resets the aim, so it is left out while canShoot is false, as during the
    // AI's pause after a volley; ShootSequence calls it itself.
    if (canShoot) ActivateCanon();
    game.levelManager->GetNewMultiplicators(*this);
  } else if (!isIA) {
    game.gameFinished = true;
  }
}

void Player::update() {
  GameManager& game = *GameManager::instance;
  if (!game.gameOn) return;
  if (freeze) {
    // The budget runs down over all freezes of the match. Once it is spent, a further freeze lasts
    // only until the next update. The early return also blocks aiming and new volleys meanwhile.
    freezeTimer -= scene().time().deltaTime();
    if (freezeTimer <= 0) FreezeState(false);
    return;
  }
  if (isIA) {
    // With continuousOnce the AI keeps to single volleys while the human fires continuously,
    // matching the choice made in StartGame. ShootSequence clears canShoot as its first step,
    // which keeps the next frames from starting a second one.
    if ((!game.continuousShooting || game.continuousOnce) && canShoot && allBallReturned)
      startSequence(ShootSequence());
    return;
  }
  if (game.firstClickTimer <= 0 && ((canShoot && allBallReturned) || game.continuousShooting)) PlayerInput();
}

engine::Camera* Player::GameCamera() const {
  // The camera rig's camera; without a rig (a bare test arena), the scene's first camera.
  if (const CameraManager* rig = GameManager::instance->cameraScript.get(); rig && rig->thisCamera)
    return rig->thisCamera.get();
  return scene().root().getComponentInChildren<engine::Camera>();
}

// The aim is stored as a fraction and turned into degrees here: 0.5 with an angleMax of 60 turns
// the cannon 30 degrees counter-clockwise. The clamp keeps a long drag from building up beyond the
// edge.
void Player::SetAim(float percent) {
  actualPercent = std::clamp(percent, -1.0f, 1.0f);
  pointerContainer->setRotation(engine::angleAxis(angleMax * actualPercent, kWorldForward));
}

void Player::AimAtScreenPoint(engine::Vec2 pixel) {
  const engine::Camera* camera = GameCamera();
  if (!camera) return;
  const engine::Ray3 ray = camera->screenPointToRay(pixel);
  // Used when the ray meets no collider, so that a tap on empty space still gives a direction.
  engine::Vec3 target = ray.origin + ray.direction * kTapFallbackDistance;
  if (const auto hit = scene().system<engine::PhysicsWorld>().raycast3D(ray)) {
    target = hit->point;
    engine::Log::debug("Tap aim hit ", hit->node().name(), " at ", hit->point.x, ", ", hit->point.y, ", ",
                       hit->point.z);
  }
  const engine::Vec3 v = engine::Vec3(target.x, target.y, pointerContainer->position().z) - node().position();
  const float angle = signedAngleAboutZ(pointerContainer->up(), v);
  actualPercent = std::clamp(angle / angleMax, -1.0f, 1.0f);
}

void Player::PlayerInput() {
  GameManager& game = *GameManager::instance;
  const engine::Input& input = scene().input();
  const engine::Vec2 at = input.pointerPosition();
  if (input.pointerPressed()) {
    // Starting the drag at the press position makes the first held frame's movement zero, instead
    // of a jump from where the last drag ended.
    lastPos = {at, 0};
    // This sets actualPercent alone; SetAim in the held branch below turns the cannon to it.
    if (game.tapAiming) AimAtScreenPoint(at);
  }
  if (input.pointerHeld()) {
    const float width = static_cast<float>(std::max(1, input.screenWidth()));
    // Dividing by the width makes the drag independent of resolution. With rotateSpeed 2, a drag
    // of a quarter of the screen to the left adds 0.5, which is 30 degrees at an angleMax of 60.
    // The minimum width of 1 avoids a division by zero.
    SetAim(actualPercent + rotateSpeed * ((lastPos.x - at.x) / width));
    lastPos = {at, 0};
    if (pointerShow) pointerShow->setActive(true);
    if (MenuManager* menu = game.menuScript.get()) {
      if (menu->tuto) menu->closeScreen(*menu->tuto);
      if (menu->tutoAlternativ) menu->closeScreen(*menu->tutoAlternativ);
    }
    if (TutorialHand* hand = game.tutorialHand.get()) hand->PlayerAiming();
  }
  if (input.pointerReleased()) {
    if (pointerShow) pointerShow->setActive(false);
    if (!game.continuousShooting) startSequence(LaunchBalls());
    if (TutorialHand* hand = game.tutorialHand.get()) hand->PlayerShot();
    if (game.interstitialMidGame && game.showAdMidGame == 0) game.showAdMidGame = 1;
  }
}

// A human in volley mode needs no sequence, since update() reads the pointer. The AI's opening
// delay works through canShoot, which update() tests before starting ShootSequence.
void Player::StartGame() {
  const GameManager& game = *GameManager::instance;
  if (isIA) {
    startSequence(WaitBeforeShoot());
    if (game.continuousShooting && !game.continuousOnce) {
      // The wandering aim first, so that the first ball already leaves toward the player.
      startSequence(IAChangeDirection());
      startSequence(ContinuousShooting());
    }
  } else if (game.continuousShooting) {
    startSequence(ContinuousShooting());
  }
}

// The result must stay above 0, because ContinuousShooting divides by it. With a base rate of 1,
// 0.5 per level and a bonus of 2, it is 2 balls per second.
float Player::ContinuousRate() const {
  const GameManager& game = *GameManager::instance;
  if (game.continuousOnce) return kBoostRate;
  const int bonus = isIA ? GetIABalls() : game.ballLevel;
  return game.prefScript->baseRateFire + game.prefScript->rateFirePerLevel * static_cast<float>(bonus);
}

void Player::ClearTrails() {
  if (!trailContainer) return;
  // Back into their kept balls, or gone at the end of the frame.
  for (int i = trailContainer->childCount() - 1; i >= 0; --i) {
    // Going from the last child down keeps the remaining indexes valid when a trail leaves the
    // container on being taken back.
    engine::Node& trailNode = *trailContainer->child(i);
    if (!ballPool.TakeBack(trailNode)) scene().destroy(trailNode);
  }
}

engine::Sequence Player::LaunchBalls() {
  // Both flags drop before the first ball leaves, so update() starts no second volley while this
  // one is in the air.
  canShoot = false;
  allBallReturned = false;
  ClearTrails();
  UpdateBallNumber();
  const int simultaneousBalls = 1;
  while (true) {
    if (ballNumber < 1) {
      // The human may shoot again once the balls have also ended. The AI's flag is left to
      // ShootSequence, which raises it after its pause.
      if (!isIA) canShoot = true;
      co_return;
    }
    // The direction is read anew for each ball, so continuous fire follows a cannon that is still
    // turning.
    Ball& ball = CreateBall(spawnPoint->position(), pointerContainer->up());
    ball.power = simultaneousBalls;
    if (SoundManager* sound = GameManager::instance->soundScript.get())
      isIA ? sound->PlayIAShotSound() : sound->PlayPlayerShotSound();
    ballNumber -= simultaneousBalls;
    UpdateBallNumber();
    // A freeze met here holds the volley, and the whole gap between balls then follows it.
    co_await engine::waitUntil([this] { return !freeze; });
    co_await engine::wait(timeBetweenBalls);
  }
}

engine::Sequence Player::ContinuousShooting() {
  while (GameManager::instance && GameManager::instance->gameOn) {
    // One ball per round, whatever a refill has written into ballNumber since. The rate is asked
    // for again after each shot, so a higher ballLevel shortens the next gap.
    ballNumber = 1;
    startSequence(LaunchBalls());
    co_await engine::wait(1.0f / ContinuousRate());
  }
}

engine::Sequence Player::WaitBeforeShoot() {
  canShoot = false;
  co_await engine::wait(timeBeforeIAFirstShoot);
  canShoot = true;
}

// Measured from where the cannon points now, so it must stand straight first. A target 3 left and
// 3 up is at 45 degrees, or 0.75 with an angleMax of 60.
float Player::PercentToward(engine::Vec3 target) const {
  const engine::Vec3 v = target - node().position();
  return signedAngleAboutZ(pointerContainer->up(), v) / angleMax;
}

int Player::CandidateIndex(int elo, int n) {
  // The tens digit: for 1234, 123 - 120 = 3. A digit of 0 gives -1 below, which the clamp raises
  // to 0, the weakest path. With n = 10 a digit of 9 gives index 8, so the strongest is not taken.
  const int d = elo / 10 - (elo / 100) * 10;
  // Single precision, in this order: the table of ranks was tuned on these roundings (with
  // n = 10 and d = 3 the product is exactly 3, so the third weakest is taken, not the fourth).
  const float share = static_cast<float>(d) * 0.1f;
  const float scaled = share * static_cast<float>(n);
  const int index = static_cast<int>(std::ceil(scaled - 1.0f));
  return std::max(0, std::min(index, n - 1));
}

// A rating of 1237 gives 7 / 20 = 0.35, and 1240 gives 0. For ratings from 0 up the result stays
// between 0 and 0.45, so the pause it shortens never reaches zero through it.
float Player::PaceFactor(int elo) { return static_cast<float>(elo - 10 * (elo / 10)) / 20.0f; }

std::vector<engine::Vec3> Player::PreviewTrajectory(engine::Vec3 dir) const {
  return PathTracer(*this).Trajectory(dir);
}

int Player::PathPower(engine::Vec3 dir) const { return PathTracer(*this).Power(dir); }

const std::vector<PercentAndBallPower>& Player::ScoreCandidates(int n) {
  engine::Random& random = engine::Random::shared();
  std::vector<PercentAndBallPower>& candidates = candidates_;
  candidates.clear();
  candidates.reserve(static_cast<std::size_t>(std::max(n, 0)));
  const auto slice = static_cast<float>(n);
  const PathTracer tracer(*this, searchScratch_);
  for (int i = 0; i < n; ++i) {
    // With n = 4 the first slice gives an aim between 0.5 and 1, the next between 0 and 0.5, so
    // the tries cover the whole range instead of bunching.
    const float p = 1.0f - random.range(2.0f * static_cast<float>(i) / slice, 2.0f * static_cast<float>(i + 1) / slice);
    engine::Log::debug(p);
    // The cannon itself is turned so that its up vector is the direction a real shot would have,
    // parents' rotation included. ShootSequence restores the old aim before the visible turn.
    pointerContainer->setLocalRotation(engine::angleAxis(angleMax * p, kWorldForward));
    candidates.emplace_back(p, tracer.Power(pointerContainer->up()));
  }
  std::sort(candidates.begin(), candidates.end(), PercentAndBallPower::Weaker);
  return candidates;
}

engine::Sequence Player::ShootSequence() {
  canShoot = false;
  engine::Random& random = engine::Random::shared();
  {
    const GameManager& game = *GameManager::instance;
    ActivateCanon();
    actualPercent = 0;
    // PercentToward measures from the cannon's current direction, so the previous aim has to be
    // removed first.
    pointerContainer->setLocalRotation(glm::identity<engine::Quat>());
    const int n = game.prefScript->directionCheckNumber;
    if (!multiplicatorOnSide.empty() && !game.AdaptiveAI) {
      // Straight at one of its gates, even beyond the range the human has.
      const auto pick = static_cast<std::size_t>(random.range(0, static_cast<int>(multiplicatorOnSide.size())));
      if (const Multiplicator* gate = multiplicatorOnSide[pick].get())
        actualPercent = PercentToward(gate->node().position());
      else
        actualPercent = random.range(-1.0f, 1.0f);  // a gate of a level already gone
    } else if (!multiplicatorOnSide.empty() && n >= 1) {
      const std::vector<PercentAndBallPower>& candidates = ScoreCandidates(n);
      const int index = CandidateIndex(game.elo, n);
      const PercentAndBallPower& chosen = candidates[static_cast<std::size_t>(index)];
      actualPercent = chosen.percent;
      engine::Log::debug("Choose possibility ", index, " with ballpower of ", chosen.ballPower, " because of elo ",
                         game.elo);
    } else {
      // No gate on its side: anywhere within the cannon's range.
      actualPercent = random.range(-1.0f, 1.0f);
    }
  }
  // The turn starts from the previous shot's aim.
  pointerContainer->setLocalEulerAngles(lastRotation);
  scene().system<engine::TweenManager>().rotate(*pointerContainer, {0, 0, angleMax * actualPercent}, timeToAim,
                                                engine::RotateMode::Fast, engine::Space::Local);
  // Lasts as long as the turn, so the volley starts with the cannon on its aim.
  co_await engine::wait(timeToAim);

  lastRotation = pointerContainer->localEulerAngles();
  // The volley runs alongside this sequence, so the pause counts from its first ball. A new turn
  // still waits for allBallReturned as well.
  startSequence(LaunchBalls());
  float pause = 0;
  if (const GameManager& game = *GameManager::instance; game.AdaptiveAI) {
    // A stronger player's rating makes the AI pause less.
    const float f = PaceFactor(game.elo);
    engine::Log::debug("With an elo of ", game.elo, " the ia will shoot ", f, " faster");
    // With a factor of 0.35, a range of 0.5 to 1.5 seconds becomes 0.325 to 0.975.
    pause = random.range(minTimeBeforeShooting * (1 - f), maxTimeBeforeShooting * (1 - f));
  } else {
    pause = random.range(minTimeBeforeShooting, maxTimeBeforeShooting);
  }
  co_await engine::wait(pause);
  canShoot = true;
}

engine::Sequence Player::IAChangeDirection() {
  engine::Random& random = engine::Random::shared();
  pointerContainer->setLocalEulerAngles(lastRotation);
  // Tested after each pair of waits, as the match or the manager may have gone meanwhile.
  while (GameManager::instance && GameManager::instance->gameOn) {
    actualPercent = random.range(-1.0f, 1.0f);
    scene().system<engine::TweenManager>().rotate(*pointerContainer, {0, 0, angleMax * actualPercent}, timeToAim,
                                                  engine::RotateMode::Fast, engine::Space::Local);
    co_await engine::wait(timeToAim);
    co_await engine::wait(random.range(minTimeBeforeShooting, maxTimeBeforeShooting));
  }
}
