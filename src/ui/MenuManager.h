#pragma once
// Owns the screens and popups: switches them with the match, wires their buttons once, keeps
// the upgrade offer current and flips the haptics and sound settings. It also presents the
// adaptive opponent (the player's name and flag, the matchmaking before a match) and holds the
// tuning of the win screen's multiplier game.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "ui/AngleAndGain.h"
#include "ui/ScreenExits.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

class MagicUIElement;
class MiniGameManager;

class MenuManager : public engine::Component {
 public:
  engine::Ref<engine::Node> mainMenu;
  engine::Ref<engine::Button> settingButton;
  engine::Ref<engine::Button> upgradeBallMoneyButton;
  engine::Ref<engine::Button> upgradeBallAdButton;
  engine::Ref<engine::Button> continuousFire;
  engine::Ref<engine::Text> ballNumberText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Node> avaibleBallNumber;
  engine::Ref<engine::Node> unavaibleBallNumber;
  std::vector<engine::Ref<engine::Text>> getMoreBallTexts;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::InputField> playerNameInputField;
  engine::Ref<engine::Button> flagButton;
  engine::Ref<engine::ScrollView> flagScroll;
  engine::Ref<engine::Node> settingMenu;
  engine::Ref<engine::Button> closeSetting;
  engine::Ref<engine::Button> privacyPolicyButton;
  engine::Ref<engine::Node> bankMenu;
  engine::Ref<engine::Text> monayText;
  engine::Ref<engine::Node> gameMenu;
  engine::Ref<engine::Node> tuto;
  engine::Ref<engine::Node> tutoAlternativ;
  engine::Ref<MagicUIElement> loadingMatchmaking;
  engine::Ref<MagicUIElement> enemyMagicUi;
  engine::Ref<engine::Text> enemyName;
  engine::Ref<engine::Image> enemyFlag;
  engine::Ref<MagicUIElement> playerMagicUi;
  engine::Ref<engine::Text> playerName;
  engine::Ref<engine::Image> playerFlag;
  engine::Ref<engine::Button> freezeRVButton;
  engine::Ref<engine::Node> leaderboardMenu;
  engine::Ref<engine::Node> winMenu;
  engine::Ref<MiniGameManager> actualMiniGame;
  engine::Ref<MiniGameManager> v1;
  engine::Ref<MiniGameManager> v2;
  float maxAngle = 60;
  float tweenTimeGame = 1;
  float tweenGainText = 1;
  std::vector<AngleAndGain> angleLimits;
  float tweenScaleMultiplierTime = 0.3f;
  float tweenScaleValue = 1.3f;
  engine::Ref<engine::Node> coinFx;
  engine::Ref<engine::Node> loseMenu;
  engine::Ref<engine::Button> restartButton;
  engine::Ref<engine::Text> enemyNameLoseMenu;
  engine::Ref<engine::Image> enemyFlagLoseMenu;
  engine::Ref<engine::Text> playerNameLoseMenu;
  engine::Ref<engine::Image> playerFlagLoseMenu;
  engine::Ref<engine::Node> loadingPopup;
  engine::Ref<engine::Node> resultPopup;
  engine::Ref<engine::Text> resultTextPopup;
  engine::Ref<MagicUIElement> magicUiNewBall;
  engine::Ref<engine::Text> ballTextPopup;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  void RestartForGame() { OpenMainMenu(); }
  void OpenMainMenu();
  void OpenGameMenu();
  // The win screen's buttons grow in after this delay, over this long.
  static constexpr float kWinButtonsDelay = 0.3f, kWinButtonsPopSeconds = 0.4f;
  void OpenWinMenu();
  void OpenLoseMenu();
  void OpenSettingMenu();
  void OpenLoadingPopup();
  void OpenResultPopup(const std::string& result);
  void GainMultiplied();
  void UpdateBallUpgrade();
  engine::Sequence PopupNewBall();
  // A quick pop of the ball count on the upgrade offer, as a new ball level shows there.
  void PopBallNumber();
  // The search for an opponent shown before an adaptive match; the match starts when it ends.
  engine::Sequence EnemySelection();
  void FlagInitialisation();
  void ButtonFlagClicked(int number);
  void PlayerNameChanged(const std::string& value);
  // True when this frame's press belongs to the menus: it began on a control, or it closed a
  // popup or the flag list. Such a press starts no match.
  bool PressTakenByMenus() const;
  // Switches a screen or popup on or off through its show and hide records (see ScreenExits):
  // one that is leaving stays drawn, taking taps without acting on them, until its exit ends.
  void openScreen(engine::Node& screen) { exits_.open(screen); }
  void closeScreen(engine::Node& screen) { exits_.close(screen); }
  bool closingScreen(const engine::Node& screen) const { return exits_.closing(screen); }
  // Makes the texts it puts together itself again (after a change of language).
  void RefreshTexts();
  // Shows or hides the settings' privacy button (where consent rules apply) and lays the panel out
  // again for it.
  void ShowPrivacyButton(bool applicable);

 private:
  engine::Ref<engine::Button> haptic;
  engine::Ref<engine::Image> hapticIcon;
  engine::Ref<engine::Button> sound;
  engine::Ref<engine::Node> soundIcon;

  void Haptic();
  void Sound();
  void SetHaptic();
  void SetSound();
  void SetListener();
  // Shows exactly the screen roots marked true (the popups keep their state when not named).
  void showScreens(bool main, bool game, bool win, bool lose, bool setting);
  // Whether the pointer is over the flag list or the button that opens it.
  bool pointerOnFlagPicker() const;
  // Gives the flag list's rows in view (and one on each side) their pictures.
  void showVisibleFlags();
  // "关卡 " and the level, in the language shown.
  void SetLevelText();
  // A screen or popup opening.
  static void PlayPopupSound();
  // Reads the settings panel's bottom rows as the scene lays them out, every one in place.
  void ReadSettingRows();
  // Stacks the settings panel's bottom rows (privacy, back) that show up from its foot and fits the
  // panel's height to them, so a hidden row leaves no gap.
  void LayOutSettingRows();

  // The settings panel's bottom rows, lowest first, as the scene lays them out with all showing.
  struct SettingRows {
    std::vector<engine::Ref<engine::RectTransform>> rows;
    float head = 0;  // the panel's height above the top row
    float foot = 0;  // the lowest row's distance from the panel's bottom edge
    float gap = 0;   // between two rows
  };
  SettingRows settingRows_;

  // The flag picture of each row of the flag list, by flag number.
  std::vector<engine::Ref<engine::Image>> flagRowImages_;
  // The frame (by frame count) of the last press that closed a popup or the flag list.
  long dismissedFrame_ = -1;
  ScreenExits exits_;
};
