#pragma once
// Holds a run of the game together: the references to the other managers, the persisted player
// state, the feature flags that cohorts switch on, the match state, the start-up and restart
// orders, and the per-frame loop (start tap, countdowns, in-match offers, periodic refreshes,
// debug keys). Exactly one lives in the game scene, reached as GameManager::instance.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyValueStore;
}

class SoundManager;
class LevelManager;
class CameraManager;
class MenuManager;
class MatchJuice;
class CoinCounter;
class TutorialHand;
class PrefAndConst;
class KelpraManager;
class BubbleRV;
class Player;

class GameManager : public engine::Component {
 public:
  // The live singleton; reads as none once destroyed (with its scene, say).
  static engine::Ref<GameManager> instance;
  // Whether the developer keys F and M act (the program's --debug); off for players. Process-wide,
  // so it outlives a reload of the game scene.
  static inline bool debugKeys = false;

  engine::Ref<SoundManager> soundScript;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<CameraManager> cameraScript;
  engine::Ref<MenuManager> menuScript;
  engine::Ref<PrefAndConst> prefScript;
  engine::Ref<KelpraManager> kelpraScript;
  // The match's effects (gate punches, bar shake, confetti, the level banner); optional.
  engine::Ref<MatchJuice> juiceScript;
  // Coins flying to the counter as they are paid; optional.
  engine::Ref<CoinCounter> coinCounter;
  // The first-time player's hand that shows how to shoot; optional.
  engine::Ref<TutorialHand> tutorialHand;

  // Bounds of the persisted state. A stored value outside them (an edited or foreign save) is
  // brought inside with one log line; the arithmetic on them saturates at these bounds, so no
  // coin, price, level or rating the game can reach wraps around.
  static constexpr int kMaxMonay = 1'000'000'000;    // coins: 0 .. kMaxMonay
  static constexpr int kMaxLevel = 1'000'000;        // level: 1 .. kMaxLevel
  static constexpr int kMaxBallLevel = 10'000;       // ball level: 0 .. kMaxBallLevel
  static constexpr int kEloBound = 100'000'000;      // rating: -kEloBound .. kEloBound
  static constexpr int kMaxFlagNumber = 65'535;      // flag index: 0 .. kMaxFlagNumber
  static constexpr int kMaxCohort = 5;               // cohort: 0 (none) .. 5

  // Longest the win screen waits for the human's last balls: a whole flight and the glide home.
  static constexpr double kLongestWinWait = 6.5;

  // Persisted player state.
  bool hapticActived = true;
  bool soundActived = true;
  int level = 1;
  int monay = 0;
  int ballLevel = 0;
  int cohortID = 0;
  std::string playerName;
  int flagNumber = 0;
  int elo = 0;

  // Match state.
  bool gameOn = false;
  float firstClickTimer = 0;
  float vibrationTimer = 0;
  float checkUpgradeTimer = 0;

  // Feature flags (designer values; cohorts and boosts switch some on).
  bool cohortDebug = false;
  bool RVClearer = false;
  bool interstitialMidGame = false;
  bool tapAiming = false;
  bool continuousShooting = false;
  bool continuousOnce = false;
  bool packRV = false;
  bool massivMultiplier = false;
  bool AdaptiveAI = false;
  bool newLD = false;

  float middleGameTime = 0;
  bool freezeRVShowed = false;
  bool multiRVShowed = false;
  engine::Ref<BubbleRV> bubbleGameobject;
  bool gameFinished = false;
  int showAdMidGame = 0;
  // Time spent in the current match, and the countdown to the next gate refresh during
  // continuous fire (kept across matches).
  float gameTime = 0;
  float multiTimer = 0;

  void describe(engine::Fields& f) override;
  void awake() override;
  void update() override;
  void onDestroy() override;

  // Start-up and restart orders.
  void Initialisation();
  void RestartForGame();
  void MultiCheck();
  void UpgradeCheck();

  // Persisted state and economy.
  void ChangeMonay(int value);
  void ChangeElo(int value);
  int GetBallPrice() const;
  void PayToUpgradeBallLevel();
  void UpgradeBallLevel();

  // Match start, end and boosts.
  engine::Sequence StartGame();
  void GameWin();
  void GameLose();
  void ReturnToMainMenuAndRestartGame();
  // Leaves the match in progress with no outcome, no payment and no advert, back to the main
  // screen (the pause screen's way out).
  void AbandonMatch();
  engine::Sequence ShowLastChanceRV();
  void ShowMultiRV();
  void FreezeAI();
  void MassiveMultiplier();
  void ActivateContinuousOnce();
  void ReportBallTouchedCentral(Player& target);
  bool CanVibrate() const { return vibrationTimer <= 0; }
  void Vibrate() { vibrationTimer = 0.1f; }

 private:
  void LoadData();
  // Reads an int key into [low, high]: the default when absent, the nearest bound (or the
  // default, for a value that is not an int) with one log line when out of range.
  int LoadInt(const char* key, int defaultValue, int low, int high);
  engine::Sequence WinSequence();
  // Sets the global time scale and the physics step that goes with it.
  void setTimeScale(float scale);
  engine::KeyValueStore& store() const;
};
