#include "game/GameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "arena/Multiplicator.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StoreTransaction.h"
#include "engine/data/Fields.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"
#include "ui/BubbleRV.h"
#include "ui/CameraManager.h"
#include "ui/CoinCounter.h"
#include "ui/HapticManager.h"
#include "ui/MatchJuice.h"
#include "ui/MenuManager.h"
#include "ui/SoundManager.h"
#include "ui/TutorialHand.h"

engine::Ref<GameManager> GameManager::instance;

void GameManager::describe(engine::Fields& f) {
  f.ref("soundScript", soundScript);
  f.ref("levelManager", levelManager);
  f.ref("cameraScript", cameraScript);
  f.ref("menuScript", menuScript);
  f.ref("prefScript", prefScript);
  f.ref("kelpraScript", kelpraScript);
  f.ref("juiceScript", juiceScript);
  f.ref("coinCounter", coinCounter);
  f.ref("tutorialHand", tutorialHand);
  f.field("cohortDebug", cohortDebug);
  f.field("RVClearer", RVClearer);
  f.field("interstitialMidGame", interstitialMidGame);
  f.field("tapAiming", tapAiming);
  f.field("continuousShooting", continuousShooting);
  f.field("continuousOnce", continuousOnce);
  f.field("packRV", packRV);
  f.field("massivMultiplier", massivMultiplier);
  f.field("AdaptiveAI", AdaptiveAI);
  f.field("newLD", newLD);
  f.field("middleGameTime", middleGameTime);
  for (const auto& [name, present] :
       {std::pair{"soundScript", static_cast<bool>(soundScript)}, {"levelManager", static_cast<bool>(levelManager)},
        {"cameraScript", static_cast<bool>(cameraScript)}, {"menuScript", static_cast<bool>(menuScript)},
        {"prefScript", static_cast<bool>(prefScript)}, {"kelpraScript", static_cast<bool>(kelpraScript)}})
    f.check(name, present, "needs its manager");
}

engine::KeyValueStore& GameManager::store() const { return scene().store(); }

void GameManager::awake() {
  // The first live instance wins; a second one removes its whole object.
  if (instance && instance.get() != this) {
    setEnabled(false);  // runs nothing until its object is gone at the end of the frame
    scene().destroy(node());
    return;
  }
  instance = this;
  LoadData();
  Initialisation();
}

void GameManager::onDestroy() {
  if (instance.get() == this) instance.reset();
}

namespace {

int saturate(std::int64_t value, int low, int high) {
  return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace

int GameManager::LoadInt(const char* key, int defaultValue, int low, int high) {
  engine::KeyValueStore& s = store();
  if (!s.hasKey(key)) return defaultValue;
  // An int reads the same under any default; anything else (text, a number beyond 32 bits)
  // gives back the default it was asked with.
  const int value = s.getInt(key, INT_MIN);
  if (value == INT_MIN && s.getInt(key, INT_MAX) == INT_MAX) {
    engine::Log::warning("Stored \"", key, "\" is not a whole number in range; using ", defaultValue);
    return defaultValue;
  }
  if (value >= low && value <= high) return value;
  const int corrected = std::clamp(value, low, high);
  engine::Log::warning("Stored \"", key, "\" = ", value, " is outside ", low, "..", high, "; using ", corrected);
  return corrected;
}

void GameManager::LoadData() {
  engine::KeyValueStore& s = store();
  engine::StoreTransaction loading(s);
  hapticActived = s.getInt("Haptic", 1) == 1;
  soundActived = s.getInt("Sound", 1) == 1;
  level = LoadInt("Level", 1, 1, kMaxLevel);
  ChangeMonay(LoadInt("Monay", 0, 0, kMaxMonay));
  ballLevel = LoadInt("BallLevel", 0, 0, kMaxBallLevel);
  const int defaultElo =
      saturate(static_cast<std::int64_t>(prefScript->baseElo) + static_cast<std::int64_t>(prefScript->winGains) * level,
               -kEloBound, kEloBound);
  elo = LoadInt("Elo", defaultElo, -kEloBound, kEloBound);
  playerName = s.getString("PlayerName", "Player");
  flagNumber = LoadInt("FlagNumber", 250, 0, kMaxFlagNumber);
  cohortID = LoadInt("Cohort", 0, 0, kMaxCohort);
}

void GameManager::Initialisation() {
  scene().time().setTargetFrameRate(60);
  // The physics step at time scale 1 is a tuning value; every later change of the time scale
  // scales it along.
  scene().time().setFixedDeltaTime(prefScript->defaulFixedDeltaTime);
  bubbleGameobject.reset();
  kelpraScript->Initialisation();
  prefScript->Initialisation();
  levelManager->Initialisation();
  cameraScript->Initialisation();
  menuScript->Initialisation();
  if (juiceScript) juiceScript->Initialisation();
  if (coinCounter) coinCounter->Initialisation();
  if (tutorialHand) tutorialHand->Initialisation();
  RestartForGame();
}

void GameManager::RestartForGame() {
  if (continuousOnce) {
    continuousShooting = false;
    continuousOnce = false;
  }
  prefScript->RestartForGame();
  levelManager->RestartForGame();
  cameraScript->RestartForGame();
  if (juiceScript) juiceScript->RestartForGame();
  if (tutorialHand) tutorialHand->Hide();
  menuScript->OpenMainMenu();
  gameTime = 0;
  if (interstitialMidGame) showAdMidGame = 0;
  massivMultiplier = false;
  freezeRVShowed = false;
  multiRVShowed = false;
}

void GameManager::update() {
  const float dt = scene().time().deltaTime();
  const engine::Input& input = scene().input();
  if (vibrationTimer > 0) vibrationTimer -= dt;

  // A press that began on a control, or closed a popup or the flag list, is the menus' own.
  if (input.pointerPressed() && menuScript->mainMenu->activeInHierarchy() && !gameOn &&
      !prefScript->IsPointerOverUIObject() && !menuScript->PressTakenByMenus())
    startSequence(StartGame());

  if (firstClickTimer > 0) {
    firstClickTimer -= dt;
    if (firstClickTimer <= 0) levelManager->playerScript->ActivateCanon();
  }

  if (gameOn) {
    gameTime += dt;
    if (packRV) {
      const engine::Node& freezeOffer = *menuScript->freezeRVButton->node().parent();
      // An offer playing its exit counts as gone.
      const bool freezeOfferShown = freezeOffer.activeInHierarchy() && !menuScript->closingScreen(freezeOffer);
      if (gameTime > middleGameTime && !freezeOfferShown && !multiRVShowed) ShowMultiRV();
      const bool noBubble = !bubbleGameobject;
      if (noBubble && levelManager->centralBar->node().position().y < levelManager->playerScript->filet->position().y + 1.0f &&
          !freezeRVShowed)
        startSequence(ShowLastChanceRV());
    }
    if (continuousShooting) MultiCheck();
    // The last-chance offer can be taken only with a video ready, which may load while it shows.
    if (engine::Button& freeze = *menuScript->freezeRVButton; freeze.node().activeInHierarchy())
      freeze.setInteractable(KelpraManager::sdk().IsRewardedVideoAvailable());
  } else {
    UpgradeCheck();
  }

  if (debugKeys && input.keyPressed("f")) FreezeAI();
  if (debugKeys && input.keyPressed("m")) MassiveMultiplier();
}

void GameManager::MultiCheck() {
  if (multiTimer <= 0) {
    levelManager->GetNewMultiplicators(*levelManager->iaScript);
    levelManager->GetNewMultiplicators(*levelManager->playerScript);
    multiTimer = 5;
  } else {
    multiTimer -= scene().time().deltaTime();
  }
}

void GameManager::UpgradeCheck() {
  if (!menuScript->mainMenu->activeInHierarchy()) return;
  if (checkUpgradeTimer > 0) {
    checkUpgradeTimer -= scene().time().deltaTime();
    return;
  }
  checkUpgradeTimer = 5;
  menuScript->UpdateBallUpgrade();
  menuScript->continuousFire->setInteractable(KelpraManager::sdk().IsRewardedVideoAvailable());
}

void GameManager::ChangeMonay(int value) {
  monay = saturate(static_cast<std::int64_t>(monay) + value, 0, kMaxMonay);
  store().setInt("Monay", monay);
  menuScript->monayText->setText(std::to_string(monay));
}

void GameManager::ChangeElo(int value) {
  elo = saturate(static_cast<std::int64_t>(elo) + value, -kEloBound, kEloBound);
  store().setInt("Elo", elo);
}

int GameManager::GetBallPrice() const {
  // Single precision, as the price table was tuned with it: 282 at level 1, not 283.
  const float power = std::pow(static_cast<float>(ballLevel + 1), 1.5f);
  const float price = static_cast<float>(prefScript->priceBall) * power;
  // Saturates: a price beyond what an int holds is simply never affordable.
  if (!(price < 2147483648.0f)) return INT_MAX;
  return price > 0 ? static_cast<int>(price) : 0;
}

void GameManager::PayToUpgradeBallLevel() {
  // The coins and the level they pay for are kept together.
  engine::StoreTransaction purchase(store());
  ChangeMonay(-GetBallPrice());
  UpgradeBallLevel();
  if (soundScript) soundScript->PlayPurchaseSound();
}

void GameManager::UpgradeBallLevel() {
  engine::StoreTransaction upgrade(store());
  ballLevel = std::min(ballLevel + 1, kMaxBallLevel);
  store().setInt("BallLevel", ballLevel);
  menuScript->UpdateBallUpgrade();
  menuScript->PopBallNumber();
  levelManager->playerScript->RestartForGame();
  startSequence(menuScript->PopupNewBall());
}

engine::Sequence GameManager::StartGame() {
  menuScript->OpenGameMenu();
  firstClickTimer = 0.5f;
  cameraScript->GoToGamePos();
  levelManager->GetNewMultiplicators(*levelManager->playerScript);
  levelManager->GetNewMultiplicators(*levelManager->iaScript);
  if (juiceScript) juiceScript->MatchStarting(level);
  if (tutorialHand) tutorialHand->MatchStarting();
  // The adaptive mode first shows the search for an opponent; neither side acts meanwhile.
  if (AdaptiveAI) co_await menuScript->EnemySelection();
  gameOn = true;
  gameFinished = false;
  KelpraManager::sdk().OnGameStarted(std::to_string(level), std::nullopt);
  levelManager->playerScript->StartGame();
  levelManager->iaScript->StartGame();
  co_return;
}

void GameManager::GameWin() {
  gameOn = false;
  // The level, coins and rating of a win are kept in one commit, and the win is reported once
  // they are: a report never runs ahead of the save.
  engine::StoreTransaction win(store());
  store().afterCommit([finished = std::to_string(level)] {
    KelpraManager::sdk().OnGameFinished(true, 0, finished, std::nullopt);
  });
  level = std::min(level + 1, kMaxLevel);
  startSequence(WinSequence());
  store().setInt("Level", level);
  HapticManager::Haptic(HapticForce::Heavy);
  if (soundScript) soundScript->PlayWinSound();
  if (juiceScript) juiceScript->MatchWon();
  const int before = monay;
  ChangeMonay(prefScript->winGains);
  if (coinCounter) coinCounter->PayFromCentre(before);
  ChangeElo(prefScript->eloGain);
}

static_assert(GameManager::kLongestWinWait == Ball::kFlightTime + Ball::kReturnGlide);

engine::Sequence GameManager::WinSequence() {
  gameFinished = false;
  if (levelManager->winFx) levelManager->winFx->setActive(true);
  // After the match the balls' flight timers stand still, so a ball held against an obstacle
  // (heading straight into it) would never end and the win screen would never open. The wait
  // is bounded by the longest a ball fired at the win could stay out during a match.
  const double deadline = scene().time().time() + kLongestWinWait;
  co_await engine::waitUntil([this, deadline] { return gameFinished || scene().time().time() >= deadline; });
  menuScript->OpenWinMenu();
  if (juiceScript) juiceScript->WinScreenShown();
}

void GameManager::GameLose() {
  gameOn = false;
  menuScript->OpenLoseMenu();
  HapticManager::Haptic(HapticForce::Heavy);
  engine::StoreTransaction loss(store());
  if (soundScript) soundScript->PlayLoseSound();
  if (juiceScript) juiceScript->MatchLost();
  const int before = monay;
  ChangeMonay(static_cast<int>(std::floor(static_cast<double>(prefScript->winGains) * 0.5)));
  if (coinCounter) coinCounter->PayFromCentre(before);
  ChangeElo(prefScript->eloLoss);
  store().afterCommit([finished = std::to_string(level)] {
    KelpraManager::sdk().OnGameFinished(false, 0, finished, std::nullopt);
  });
}

void GameManager::ReturnToMainMenuAndRestartGame() {
  KelpraManager::ShowInterstitial();
  RestartForGame();
}

void GameManager::AbandonMatch() {
  stopAllSequences();  // the match start or the last-chance offer
  gameOn = false;
  gameFinished = false;
  setTimeScale(1);
  RestartForGame();
}

void GameManager::setTimeScale(float scale) {
  scene().time().setTimeScale(scale);
  scene().time().setFixedDeltaTime(prefScript->defaulFixedDeltaTime * scale);
}

engine::Sequence GameManager::ShowLastChanceRV() {
  setTimeScale(0.1f);
  freezeRVShowed = true;
  menuScript->openScreen(*menuScript->freezeRVButton->node().parent());
  if (soundScript) soundScript->PlayAlarmSound();
  co_await engine::waitRealtime(4);
  setTimeScale(1);
  menuScript->closeScreen(*menuScript->freezeRVButton->node().parent());
}

void GameManager::ShowMultiRV() {
  multiRVShowed = true;
  engine::Node* bubble = prefScript->bubbleRVPrefab.instantiate(levelManager->actualLevel->node());
  bubbleGameobject = engine::Ref<BubbleRV>(bubble->getComponent<BubbleRV>());
  bubbleGameobject->Initialisation();
}

void GameManager::FreezeAI() {
  levelManager->iaScript->FreezeState(true);
  setTimeScale(1);
  menuScript->closeScreen(*menuScript->freezeRVButton->node().parent());
}

void GameManager::MassiveMultiplier() {
  massivMultiplier = true;
  const int topTier = static_cast<int>(prefScript->mutiplicatorsData.size()) - 1;
  for (const engine::Ref<Multiplicator>& gate : levelManager->playerScript->multiplicatorOnSide) {
    if (!gate) continue;  // a gate of an earlier level instance
    gate->SetValue(topTier);
    gate->ShowX10Fx();
  }
}

void GameManager::ActivateContinuousOnce() {
  continuousShooting = true;
  continuousOnce = true;
  menuScript->continuousFire->node().setActive(false);
}

void GameManager::ReportBallTouchedCentral(Player& target) {
  if (showAdMidGame == 1 && !target.isIA) {
    KelpraManager::ShowInterstitialMidGame();
    showAdMidGame = 0;
  }
}
