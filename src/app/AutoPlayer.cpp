/*
 * Plays the game through its input alone, pressing, dragging and releasing a simulated pointer as
 * a person would. Each update does at most one thing: finish a press, continue a drag, wait, take
 * an offer, work a menu or start a shot. A shot is planned in full when it starts, then carried
 * out over the following updates as a counted series of moves and a release. The skill settings
 * decide how well it aims and how long it hesitates, with chance drawn from one random source, so
 * the order and number of draws affect everything that follows.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "arena/LevelManager.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "shooters/Player.h"
#include "ui/BubbleRV.h"
#include "ui/CameraManager.h"
#include "ui/MenuManager.h"
#include "ui/MiniGameManager.h"

namespace {

// Frames the finger stays still at the end of a drag before letting go.
constexpr int kHoldFrames = 3;

// An empty reference counts as hidden, so callers can pass menus that may not be set.
bool visible(const engine::Ref<engine::Node>& n) { return n && n->activeInHierarchy(); }

}  // namespace

// An empty or reversed range returns min without using the random source, so fixing a setting to
// one value also shifts the draws that come after it.
float AutoPlayer::draw(float min, float max) { return max > min ? random_.range(min, max) : min; }

float AutoPlayer::aimError() {
  // Box-Muller from two uniform draws.
  const float u = random_.range(1e-6f, 1.0f), v = random_.range(0.0f, 1.0f);
  return skill_.aimNoiseDegrees * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

// Only presses; the next update releases at the same pixel. There is room for one pending release,
// so callers must end their turn after a tap.
void AutoPlayer::tap(engine::Vec2 pixel) {
  scene().input().pointerDown(pixel);
  releaseAt_ = pixel;
}

// Finds the pixel at the middle of a UI element by averaging its four canvas corners and undoing
// the canvas's screen mapping. Without a RectTransform or a canvas it returns (0, 0).
engine::Vec2 AutoPlayer::screenPointOf(engine::Scene& scene, const engine::Node& target) {
  const auto* rect = target.getComponent<engine::RectTransform>();
  const auto canvases = engine::Canvas::topLevel(scene.root());
  if (!rect || canvases.empty()) return {0, 0};
  engine::Vec2 centre{0, 0};
  for (engine::Vec2 corner : rect->canvasCorners()) centre += corner / 4.0f;
  const engine::Input& input = scene.input();
  const int w = input.screenWidth(), h = input.screenHeight();
  const float scale = canvases.front()->scaleFor(w, h);
  // The canvas point of pixel (0, 0), negated and scaled, is the pixel of the canvas origin. With
  // scale 0.5 and pixel (0, 0) at canvas (-540, -960), the offset is (270, 480), so canvas point
  // (100, 0) lands on pixel (320, 480).
  const engine::Vec2 offset = -canvases.front()->screenToCanvas({0, 0}, w, h) * scale;
  return centre * scale + offset;
}

void AutoPlayer::tapUi(const engine::Node& target) { tap(screenPointOf(scene(), target)); }

// A missing, disabled or hidden button gives a closed offer at (0, 0). That point is never tapped,
// because takeOffer skips offers that aren't open.
AutoPlayer::Offer AutoPlayer::buttonOffer(RewardedType type, const engine::Button* button, bool wanted) const {
  const bool open = button && button->interactable() && button->node().activeInHierarchy();
  return {type, open, open ? screenPointOf(scene(), button->node()) : engine::Vec2{0, 0}, wanted};
}

AutoPlayer::Offer AutoPlayer::bubbleOffer(const GameManager& game) const {
  const BubbleRV* bubble = game.bubbleGameobject.get();
  const engine::Camera* camera = game.cameraScript ? game.cameraScript->thisCamera.get() : nullptr;
  if (!bubble || !camera || !bubble->offered()) return {RewardedType::MassiveMultiplier, false, {0, 0}, false};
  const engine::Vec3 p = camera->worldToScreenPoint(bubble->node().position());
  // Well inside the screen, where a thumb would catch it.
  const float width = static_cast<float>(scene().input().screenWidth());
  // On a screen 540 pixels wide this accepts x between 81 and 459. Outside that the offer is still
  // listed as open, but not wanted.
  const bool reachable = p.x > width * 0.15f && p.x < width * 0.85f;
  return {RewardedType::MassiveMultiplier, true, {p.x, p.y}, reachable};
}

// The order of the list is the order of preference, since takeOffer stops at the first offer that
// is both wanted and open. The game's menuScript must be set; update checks that beforehand.
std::vector<AutoPlayer::Offer> AutoPlayer::offers(const GameManager& game) const {
  if (!skill_.takesOffers) return {};
  const MenuManager& menu = *game.menuScript;
  // One offer per visit of the main screen, then the match.
  const bool onMain = visible(menu.mainMenu) && !game.gameOn && offerVisit_ != matches_;
  const bool cannotAfford = menu.upgradeBallMoneyButton && !menu.upgradeBallMoneyButton->interactable();
  const MiniGameManager* mini = menu.actualMiniGame.get();
  return {
      buttonOffer(RewardedType::AddBall, menu.upgradeBallAdButton.get(), onMain && cannotAfford),
      buttonOffer(RewardedType::Continuous, menu.continuousFire.get(), onMain && !game.continuousShooting),
      buttonOffer(RewardedType::MultiplyGain, mini ? mini->miniGameButton.get() : nullptr, visible(menu.winMenu)),
      bubbleOffer(game),
      buttonOffer(RewardedType::Freeze, menu.freezeRVButton.get(), game.gameOn),
  };
}

bool AutoPlayer::takeOffer(const GameManager& game) {
  for (const Offer& offer : offers(game)) {
    if (!offer.wanted || !offer.open) continue;
    tap(offer.at);
    ++offersTaken_;
    // Blocks further main-screen offers until matches_ grows: one taken after 2 matches sets this
    // to 2, and the tap that starts the third match lifts the block.
    if (visible(game.menuScript->mainMenu)) offerVisit_ = matches_;
    return true;
  }
  return false;
}

// Taps the first of the two buttons that can be used. If neither is ready nothing happens, and
// update tries again after its one-second wait.
void AutoPlayer::leaveWinScreen(const GameManager& game) {
  const MiniGameManager* mini = game.menuScript->actualMiniGame.get();
  if (!mini) return;
  for (const engine::Button* b : {mini->afterMiniGameButton.get(), mini->continueButton.get()})
    if (b && b->interactable() && b->node().activeInHierarchy()) {
      tapUi(b->node());
      return;
    }
}

void AutoPlayer::update() {
  // The end of a match: a loss opens the lose screen at once, a win waits for its last balls.
  if (const GameManager* game = GameManager::instance.get(); game && game->menuScript) {
    // Counts on the change from playing to not playing, so each match is counted once. Any end
    // without a visible lose menu is a win.
    if (wasPlaying_ && !game->gameOn) ++(visible(game->menuScript->loseMenu) ? lost_ : won_);
    wasPlaying_ = game->gameOn;
  }
  // Returning here puts press and release in separate updates, and keeps a new press from starting
  // in the same update as the release.
  if (releaseAt_) {
    scene().input().pointerUp(*releaseAt_);
    releaseAt_.reset();
    return;
  }
  GameManager* game = GameManager::instance.get();
  if (!game || !game->levelManager || !game->menuScript) return;
  const MenuManager& menu = *game->menuScript;
  const float dt = scene().time().unscaledDeltaTime();
  // Comes before the wait and the offers, so a drag under way is never interrupted by another tap.
  if (phase_ == Phase::Holding) {
    holdShot();
    return;
  }
  if (wait_ > 0) {
    wait_ -= dt;
    return;
  }
  if (takeOffer(*game)) {
    wait_ = 1.0f;
    return;
  }
  const engine::Input& input = scene().input();
  const engine::Vec2 middle{input.screenWidth() * 0.5f, input.screenHeight() * 0.55f};
  if (!game->gameOn) {
    // Set before the branches, so there is a second between menu steps even when no button was
    // ready.
    wait_ = 1.0f;
    if (visible(menu.mainMenu) && skill_.buysUpgrades && menu.upgradeBallMoneyButton &&
        menu.upgradeBallMoneyButton->interactable() &&
        menu.upgradeBallMoneyButton->node().activeInHierarchy()) {
      // Coins enough for a bigger volley: buy it first.
      tapUi(menu.upgradeBallMoneyButton->node());
      ++upgrades_;
    } else if (visible(menu.mainMenu)) {
      // A tap on the arena starts the match.
      tap(middle);
      ++matches_;
    } else if (visible(menu.loseMenu) && menu.restartButton && menu.restartButton->interactable()) {
      tapUi(menu.restartButton->node());
    } else if (visible(menu.winMenu)) {
      leaveWinScreen(*game);
    }
    return;
  }
  const Player& human = *game->levelManager->playerScript;
  const bool ready = human.canShoot && human.allBallReturned && !human.freeze;
  // A refill: a person sees the new balls and reacts before starting the next drag.
  const bool refilled = ready && !wasReady_;
  // Has to follow the test above and come before the returns below. Otherwise the same refill
  // would look new on each update and the reaction pause would start over without end.
  wasReady_ = ready;
  if (game->firstClickTimer > 0 || !(ready || game->continuousShooting)) return;
  if (refilled && skill_.reactionMax > 0) {
    wait_ = draw(skill_.reactionMin, skill_.reactionMax);
    return;
  }
  startShot();
}

engine::Vec3 AutoPlayer::pickTarget() {
  const GameManager& game = *GameManager::instance;
  const LevelManager& level = *game.levelManager;
  // Without a central bar, height 0 stands in for it.
  const float barY = level.centralBar ? level.centralBar->node().position().y : 0.0f;
  const float homeY = level.playerScript->node().position().y;
  // Gates are trigger areas on the gate layer; those between the cannon and the bar help.
  std::vector<engine::Vec3> gates;
  // The box spans from the cannon to the bar: with the bar at 4 and the cannon at -6, it is
  // centred on -1 and 10 high. The minimum height keeps it from becoming empty or negative.
  const engine::Vec2 centre{0, (barY + homeY) * 0.5f};
  const engine::Vec2 size{14, std::max(0.5f, barY - homeY)};
  for (const auto& c : scene().system<engine::PhysicsWorld>().overlapBox(
           centre, size, 0, static_cast<std::uint32_t>(game.prefScript->multiLayer)))
    if (c) gates.push_back(c->node().position());
  if (!gates.empty() && random_.range(0.0f, 1.0f) < skill_.gateChance)
    return gates[random_.range(0, static_cast<int>(gates.size()))];
  if (!skill_.seeksBar) {
    // Anywhere within the cannon's reach, at the bar's distance.
    const Player& human = *level.playerScript;
    const float angle = random_.range(-human.angleMax, human.angleMax) * engine::kDegToRad;
    const engine::Vec3 home = human.node().position();
    // Positive angles point left, hence the minus sign, matching the atan2 in startShot.
    return {home.x - std::sin(angle) * (barY - homeY), barY, 0};
  }
  return {random_.range(-3.0f, 3.0f), barY, 0};
}

// Plans the whole shot and presses the pointer; holdShot does the rest from the next update on.
// Needs the level's player to exist, which pickTarget relies on too.
void AutoPlayer::startShot() {
  GameManager& game = *GameManager::instance;
  const Player& human = *game.levelManager->playerScript;
  const engine::Vec3 target = pickTarget();
  const engine::Input& input = scene().input();
  const auto width = static_cast<float>(std::max(1, input.screenWidth()));
  // The floor avoids dividing by zero when no time has passed.
  const float dt = std::max(1e-3f, scene().time().unscaledDeltaTime());
  // The drawn time covers both moving and holding still: 0.4 s at 60 frames per second is 24
  // frames, 21 of movement and 3 of hold. At least one frame always moves.
  const int dragFrames = std::max(1, static_cast<int>(std::lround(draw(skill_.dragMin, skill_.dragMax) / dt)) - kHoldFrames);
  const engine::Vec2 middle{width * 0.5f, input.screenHeight() * 0.45f};

  if (game.tapAiming) {
    // Tap aiming: touching the spot turns the cannon toward it.
    const engine::Camera* camera = game.cameraScript ? game.cameraScript->thisCamera.get() : nullptr;
    if (camera) {
      const engine::Vec3 p = camera->worldToScreenPoint(target);
      pointer_ = {p.x, p.y};
    } else {
      pointer_ = middle;
    }
    dragStep_ = {0, 0};
  } else {
    // Dragging right turns the cannon clockwise: the drag that turns it from where it points
    // to the target, started from the middle of the screen.
    const engine::Vec3 v = target - human.node().position();
    // Measured from straight up, with left positive: a target at (-1, 1) from the cannon gives 45
    // degrees.
    float wanted = std::atan2(-v.x, v.y) * engine::kRadToDeg;
    if (skill_.aimNoiseDegrees > 0) wanted += aimError();
    const float percent = std::clamp(wanted / human.angleMax, -1.0f, 1.0f);
    // Converts the missing share of the turn to pixels. With angleMax 60, a wanted angle of -30,
    // the cannon at 0, width 540 and rotateSpeed 1, the share is -0.5 and the drag is 270 pixels
    // to the right.
    const float dx = -(percent - human.actualPercent) * width / human.rotateSpeed;
    // Starts half the drag before the middle, so the stroke is centred on the screen: for 270
    // pixels at width 540 it runs from 135 to 405.
    pointer_ = {std::clamp(middle.x - dx * 0.5f, 0.0f, width), middle.y};
    dragStep_ = {dx / static_cast<float>(dragFrames), 0};
  }
  scene().input().pointerDown(pointer_);
  frames_ = dragFrames + kHoldFrames;
  phase_ = Phase::Holding;
}

// Counts updates, not time. Starting from 24, the first 21 calls move the pointer, the next two
// leave it still, and the 24th releases it and sets the pause before the next action.
void AutoPlayer::holdShot() {
  if (frames_ > kHoldFrames) {
    pointer_ += dragStep_;
    scene().input().pointerMove(pointer_);
  }
  if (--frames_ > 0) return;
  scene().input().pointerUp(pointer_);
  ++shots_;
  phase_ = Phase::Idle;
  wait_ = draw(skill_.pauseMin, skill_.pauseMax);
}
