/*
 * Swings a needle by chained one-way tweens on percentRotation: each swing, on completion, flips
 * the direction and starts the next. RestartForGame picks the layout by whether a rewarded video
 * is available, and a press on the game button kills the swing and asks for the video.
 * GainMultiplied reads the stopped needle, so percentRotation must stay untouched between that
 * press and the payout. The gain text is worked out from percentGainText, which runs from 0 to 1
 * once the multiplier is known.
 */
#include "ui/MiniGameManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "ui/AngleAndGain.h"
#include "ui/CoinCounter.h"
#include "ui/MenuManager.h"
#include "ui/SoundManager.h"

namespace {
constexpr const char* kRotationId = "WinRotation";
constexpr float kContinueDelay = 3;
// Without a video the continue button never shows: the after button is the way out.
constexpr float kNoContinue = 3600;

GameManager& game() { return *GameManager::instance; }
MenuManager& menu() { return *game().menuScript; }
int winGains() { return game().prefScript->winGains; }
}  // namespace

void MiniGameManager::describe(engine::Fields& f) {
  f.ref("miniGameButtonParent", miniGameButtonParent);
  f.ref("afterMiniGameButtonParent", afterMiniGameButtonParent);
  f.ref("arrowParent", arrowParent);
  f.ref("barParent", barParent);
  f.ref("continueButton", continueButton);
  f.ref("miniGameButton", miniGameButton);
  f.ref("afterMiniGameButton", afterMiniGameButton);
  f.ref("gainText", gainText);
  // The other methods use these references without testing them, so each is checked here under its
  // own field name.
  for (const auto& [name, present] :
       {std::pair{"miniGameButtonParent", static_cast<bool>(miniGameButtonParent)},
        {"afterMiniGameButtonParent", static_cast<bool>(afterMiniGameButtonParent)},
        {"arrowParent", static_cast<bool>(arrowParent)}, {"barParent", static_cast<bool>(barParent)},
        {"continueButton", static_cast<bool>(continueButton)}, {"miniGameButton", static_cast<bool>(miniGameButton)},
        {"afterMiniGameButton", static_cast<bool>(afterMiniGameButton)}, {"gainText", static_cast<bool>(gainText)}})
    f.check(name, present, "must name its node");
}

// Meant to run once: SetListeners adds new listeners without removing earlier ones, so later
// rounds go through RestartForGame alone.
void MiniGameManager::Initialisation() {
  SetListeners();
  RestartForGame();
  node().setActive(true);
}

void MiniGameManager::SetListeners() {
  continueButton->addListener([] { game().ReturnToMainMenuAndRestartGame(); });
  afterMiniGameButton->addListener([] { game().ReturnToMainMenuAndRestartGame(); });
  miniGameButton->addListener([this] { GameButtonClicked(); });
}

// Leaves multi from the previous round in place. That does no harm, because percentGainText at 0
// cancels the multiplied part and the text shows the plain gain.
void MiniGameManager::RestartForGame() {
  continueButton->node().parent()->setActive(false);
  percentGainText = 0;
  if (KelpraManager::sdk().IsRewardedVideoAvailable()) {
    gamePlayed = false;
    percentRotation = 0;
    sens = 1;
    // The first swing starts from the middle, so it takes half a full swing.
    RotationTween(menu().tweenTimeGame * 0.5f);
    timerShowNoThanks = kContinueDelay;
    afterMiniGameButtonParent->setActive(false);
    miniGameButtonParent->setActive(true);
    barParent->setActive(true);
    arrowParent->setActive(true);
  } else {
    afterMiniGameButtonParent->setActive(true);
    miniGameButtonParent->setActive(false);
    timerShowNoThanks = kNoContinue;
    barParent->setActive(false);
    arrowParent->setActive(false);
  }
  ActualizeGainText();
}

// Runs one swing from the current position to the end named by sens. Killing the id first leaves a
// single tween driving the needle. Speed stays even: with tweenTimeGame 1, the opening swing
// covers 0 to 1 in 0.5 s and the next covers 1 to -1 in 1 s.
void MiniGameManager::RotationTween(float time) {
  engine::TweenManager& tweens = scene().system<engine::TweenManager>();
  tweens.killAll(kRotationId);
  tweens
      .tweenFloat([this] { return percentRotation; }, [this](float v) { percentRotation = v; },
                  static_cast<float>(sens), time, this)
      .setEase(engine::Ease::Linear)
      .setId(kRotationId)
      .onUpdate([this] { ActualizeRotation(); })
      .onComplete([this] { RotationTweenFinished(); });
}

void MiniGameManager::RotationTweenFinished() {
  // Flipped before the new tween reads it; otherwise the needle would be sent to the end where it
  // already stands.
  sens = -sens;
  RotationTween(menu().tweenTimeGame);
}

// With maxAngle 60, a position of 0.5 leans the needle 30 degrees to the left and -0.5 leans it 30
// degrees to the right.
void MiniGameManager::ActualizeRotation() {
  // About the screen normal; positive turns counter-clockwise as the player sees it.
  arrowParent->setLocalRotation(engine::quatFromEuler({0, 0, percentRotation * menu().maxAngle}));
}

void MiniGameManager::update() {
  if (!menu().winMenu->activeInHierarchy() || gamePlayed) return;
  // The video button can be pressed only while the video it asks for is ready.
  if (miniGameButtonParent->activeInHierarchy())
    miniGameButton->setInteractable(KelpraManager::sdk().IsRewardedVideoAvailable());
  // The outer test lets the countdown cross zero once, so the button's parent is switched on a
  // single time per round.
  if (timerShowNoThanks > 0) {
    timerShowNoThanks -= scene().time().deltaTime();
    if (timerShowNoThanks <= 0) continueButton->node().parent()->setActive(true);
  }
}

void MiniGameManager::GameButtonClicked() {
  // Stopped before the video is requested, so the position the player chose is the one that gets
  // scored.
  scene().system<engine::TweenManager>().killAll(kRotationId);
  KelpraManager::RewardedVideo(RewardedType::MultiplyGain);
  afterMiniGameButtonParent->setActive(true);
  miniGameButtonParent->setActive(false);
  // Once the gain is multiplied, "no thanks" has nothing left to decline.
  continueButton->node().parent()->setActive(false);
  // Makes update return early, so the countdown can't bring the continue button back after the
  // press.
  gamePlayed = true;
}

// Takes the first sector whose angle lies strictly below the needle's distance from the middle, so
// angleLimits must run from the largest angle to the smallest. Angles are fractions of the swing,
// not degrees: with limits 0.6 and 0.2, a needle at -0.3 fails the first, matches the second and
// pulses its right label. A position that matches no sector gives 5 and pulses nothing.
int MiniGameManager::DetermineMultiplier() {
  const MenuManager& m = menu();
  const float p = percentRotation;
  for (const AngleAndGain& sector : m.angleLimits) {
    if (!(sector.angle < std::fabs(p))) continue;
    engine::Text& label = p < 0 ? *sector.rightMultiplier : *sector.leftMultiplier;
    const float peak = m.tweenScaleValue;
    scene()
        .system<engine::TweenManager>()
        .scale(label.node(), {peak, peak, peak}, m.tweenScaleMultiplierTime)
        .setLoops(-1, engine::LoopType::Yoyo)
        .setId("MultiplierScale");
    return sector.gain;
  }
  engine::Log::debug("Not found");
  return 5;
}

// Adds only what the multiplier brings on top of the plain gain: with winGains 50 and multi 3 it
// adds 100, while the text climbs from 50 to 150.
void MiniGameManager::GainMultiplied() {
  multi = DetermineMultiplier();
  // Read before the balance changes, because the coin counter is handed the old amount along with
  // the place the coins come from.
  const int before = game().monay;
  game().ChangeMonay(winGains() * (multi - 1));
  if (CoinCounter* counter = game().coinCounter.get())
    if (auto* from = gainText->node().getComponent<engine::RectTransform>()) counter->PayFrom(*from, before);
  scene()
      .system<engine::TweenManager>()
      .tweenFloat([this] { return percentGainText; }, [this](float v) { percentGainText = v; }, 1,
                  menu().tweenGainText, this)
      .onUpdate([this] { ActualizeGainText(); });
}

// Blends from the plain to the multiplied gain: for 50 coins, multi 3 and percentGainText 0.5 it
// shows 50 + 0.5 * 100 = 100.
void MiniGameManager::ActualizeGainText() {
  const double gains = winGains();
  const double shown = gains + static_cast<double>(percentGainText) * (multi * gains - gains);
  // Whole coins, halves away from zero; each new number ticks.
  std::string text = std::to_string(std::lround(shown));
  // Successive frames can round to the same number; leaving here keeps the sound to real changes.
  if (text == gainText->text()) return;
  gainText->setText(std::move(text));
  if (SoundManager* sound = game().soundScript.get()) sound->PlayCoinSound();
}
