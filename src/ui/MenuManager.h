#pragma once
// Owns the screens and popups: switches them with the match, wires their buttons once, keeps
// the upgrade offer current and flips the haptics and sound settings. The opponent
// presentation, the win mini-game and the animated popups arrive with their own work.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class Button;
class Image;
class InputField;
class ScrollView;
class Text;
}  // namespace engine

class MagicUIElement;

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
  engine::Ref<engine::Button> freezeRVButton;
  engine::Ref<engine::Node> leaderboardMenu;
  engine::Ref<engine::Node> winMenu;
  engine::Ref<engine::Node> coinFx;
  engine::Ref<engine::Node> loseMenu;
  engine::Ref<engine::Button> restartButton;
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
  void OpenWinMenu();
  void OpenLoseMenu();
  void OpenSettingMenu();
  void OpenLoadingPopup();
  void OpenResultPopup(const std::string& result);
  void GainMultiplied();
  void UpdateBallUpgrade();
  engine::Sequence PopupNewBall();
  // The search for an opponent shown before an adaptive match; the match starts when it ends.
  // Empty until the opponent presentation is built: it ends at once.
  engine::Sequence EnemySelection();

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
};
