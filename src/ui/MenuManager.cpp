/*
 * Drives the game's screens: it wires the buttons, switches between main, game, win, lose and
 * settings screens, and fills their texts, flags and icons from GameManager's state.
 * Initialisation comes first, as it adds the listeners, picks the mini-game layout that the win
 * screen uses and measures the settings panel. The Open methods for whole screens go through
 * showScreens, so opening one closes the others and both popups. Player choices follow one path:
 * change GameManager, save to the store, then refresh what is shown. update handles what a press
 * dismisses and loads flag pictures as they scroll into view.
 */
#include "ui/MenuManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/data/TextTable.h"
#include "engine/motion/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/FlagCatalog.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"
#include "tween/MagicUIElement.h"
#include "ui/MiniGameManager.h"
#include "ui/SoundManager.h"

namespace {
// Needs GameManager's instance to exist already; nothing here tests for it.
GameManager& game() { return *GameManager::instance; }
void show(const engine::Ref<engine::Node>& node, bool on) { node->setActive(on); }
engine::Node* parentOf(engine::Component& c) { return c.node().parent(); }
// Height of one row of the flag list, in canvas units.
constexpr float kFlagRowHeight = 113;
// Walks up the parents, so a node counts as within itself and a null node is within nothing.
bool within(const engine::Node* node, const engine::Node& ancestor) {
  for (; node; node = node->parent())
    if (node == &ancestor) return true;
  return false;
}
}  // namespace

void MenuManager::describe(engine::Fields& f) {
  f.ref("mainMenu", mainMenu);
  f.ref("settingButton", settingButton);
  f.ref("upgradeBallMoneyButton", upgradeBallMoneyButton);
  f.ref("upgradeBallAdButton", upgradeBallAdButton);
  f.ref("continuousFire", continuousFire);
  f.ref("ballNumberText", ballNumberText);
  f.ref("priceText", priceText);
  f.ref("avaibleBallNumber", avaibleBallNumber);
  f.ref("unavaibleBallNumber", unavaibleBallNumber);
  f.ref("getMoreBallTexts", getMoreBallTexts);
  f.ref("levelText", levelText);
  f.ref("playerNameInputField", playerNameInputField);
  f.ref("flagButton", flagButton);
  f.ref("flagScroll", flagScroll);
  f.ref("settingMenu", settingMenu);
  f.ref("closeSetting", closeSetting);
  f.ref("haptic", haptic);
  f.ref("hapticIcon", hapticIcon);
  f.ref("sound", sound);
  f.ref("soundIcon", soundIcon);
  f.ref("privacyPolicyButton", privacyPolicyButton);
  f.ref("bankMenu", bankMenu);
  f.ref("monayText", monayText);
  f.ref("gameMenu", gameMenu);
  f.ref("tuto", tuto);
  f.ref("tutoAlternativ", tutoAlternativ);
  f.ref("loadingMatchmaking", loadingMatchmaking);
  f.ref("enemyMagicUi", enemyMagicUi);
  f.ref("enemyName", enemyName);
  f.ref("enemyFlag", enemyFlag);
  f.ref("playerMagicUi", playerMagicUi);
  f.ref("playerName", playerName);
  f.ref("playerFlag", playerFlag);
  f.ref("freezeRVButton", freezeRVButton);
  f.ref("leaderboardMenu", leaderboardMenu);
  f.ref("winMenu", winMenu);
  f.ref("actualMiniGame", actualMiniGame);
  f.ref("v1", v1);
  f.ref("v2", v2);
  f.field("maxAngle", maxAngle);
  f.field("tweenTimeGame", tweenTimeGame);
  f.field("tweenGainText", tweenGainText);
  f.list("angleLimits", angleLimits);
  f.field("tweenScaleMultiplierTime", tweenScaleMultiplierTime);
  f.field("tweenScaleValue", tweenScaleValue);
  f.ref("coinFx", coinFx);
  f.ref("loseMenu", loseMenu);
  f.ref("restartButton", restartButton);
  f.ref("enemyNameLoseMenu", enemyNameLoseMenu);
  f.ref("enemyFlagLoseMenu", enemyFlagLoseMenu);
  f.ref("playerNameLoseMenu", playerNameLoseMenu);
  f.ref("playerFlagLoseMenu", playerFlagLoseMenu);
  f.ref("loadingPopup", loadingPopup);
  f.ref("resultPopup", resultPopup);
  f.ref("resultTextPopup", resultTextPopup);
  f.ref("magicUiNewBall", magicUiNewBall);
  f.ref("ballTextPopup", ballTextPopup);
  // Every screen, label and button here is used without a test for absence.
  for (const auto& [name, present] : {
       std::pair{"mainMenu", static_cast<bool>(mainMenu)},
       {"settingButton", static_cast<bool>(settingButton)},
       {"upgradeBallMoneyButton", static_cast<bool>(upgradeBallMoneyButton)},
       {"upgradeBallAdButton", static_cast<bool>(upgradeBallAdButton)},
       {"continuousFire", static_cast<bool>(continuousFire)},
       {"ballNumberText", static_cast<bool>(ballNumberText)},
       {"priceText", static_cast<bool>(priceText)},
       {"avaibleBallNumber", static_cast<bool>(avaibleBallNumber)},
       {"unavaibleBallNumber", static_cast<bool>(unavaibleBallNumber)},
       {"levelText", static_cast<bool>(levelText)},
       {"playerNameInputField", static_cast<bool>(playerNameInputField)},
       {"flagButton", static_cast<bool>(flagButton)},
       {"flagScroll", static_cast<bool>(flagScroll)},
       {"settingMenu", static_cast<bool>(settingMenu)},
       {"closeSetting", static_cast<bool>(closeSetting)},
       {"haptic", static_cast<bool>(haptic)},
       {"hapticIcon", static_cast<bool>(hapticIcon)},
       {"sound", static_cast<bool>(sound)},
       {"soundIcon", static_cast<bool>(soundIcon)},
       {"privacyPolicyButton", static_cast<bool>(privacyPolicyButton)},
       {"bankMenu", static_cast<bool>(bankMenu)},
       {"monayText", static_cast<bool>(monayText)},
       {"gameMenu", static_cast<bool>(gameMenu)},
       {"tuto", static_cast<bool>(tuto)},
       {"tutoAlternativ", static_cast<bool>(tutoAlternativ)},
       {"freezeRVButton", static_cast<bool>(freezeRVButton)},
       {"leaderboardMenu", static_cast<bool>(leaderboardMenu)},
       {"winMenu", static_cast<bool>(winMenu)},
       {"coinFx", static_cast<bool>(coinFx)},
       {"loseMenu", static_cast<bool>(loseMenu)},
       {"restartButton", static_cast<bool>(restartButton)},
       {"loadingPopup", static_cast<bool>(loadingPopup)},
       {"resultPopup", static_cast<bool>(resultPopup)},
       {"resultTextPopup", static_cast<bool>(resultTextPopup)},
       {"ballTextPopup", static_cast<bool>(ballTextPopup)}})
    f.check(name, present, "needs its screen element");
  f.check("tweenTimeGame", tweenTimeGame > 0, "must be above 0");
  f.check("v1", static_cast<bool>(v1), "needs the first mini-game layout");
  f.check("v2", static_cast<bool>(v2), "needs the second mini-game layout");
  // OpenLoseMenu switches the node two levels above this label, so both levels have to exist. The
  // test also fails when the label itself is absent.
  f.check("enemyNameLoseMenu", [this] {
    const engine::Node* parent = enemyNameLoseMenu ? enemyNameLoseMenu->node().parent() : nullptr;
    return parent && parent->parent();
  }, "needs a grandparent: the lose screen's names panel");
}

// Listeners are in place before the saved name and flag are applied, and those go through the same
// methods a player's input does, so every label that shows them is filled in one way. The settings
// rows are measured before they are laid out, because LayOutSettingRows works from those
// measurements.
void MenuManager::Initialisation() {
  show(bankMenu, true);
  show(leaderboardMenu, false);
  SetListener();
  SetHaptic();
  SetSound();
  magicUiNewBall->node().setActive(false);
  GameManager& gm = game();
  if (gm.AdaptiveAI) {
    ButtonFlagClicked(gm.flagNumber);
    PlayerNameChanged(gm.playerName);
    FlagInitialisation();
  } else {
    // The name and flag picker belongs to the adaptive opponent's presentation.
    parentOf(*playerNameInputField)->setActive(false);
  }
  // Everything later on the win screen goes through actualMiniGame, so this choice has to be made
  // before OpenWinMenu or GainMultiplied runs.
  actualMiniGame = gm.RVClearer ? v2 : v1;
  actualMiniGame->Initialisation();
  ReadSettingRows();
  LayOutSettingRows();
}

// Records the panel's spacing as the scene has it: foot below the lowest row, gap between the
// rows, head above the highest. It must run before LayOutSettingRows first moves anything, or it
// would measure an already altered panel.
void MenuManager::ReadSettingRows() {
  // The rows are anchored to the panel's bottom by their centres.
  const engine::RectTransform& panel = *closeSetting->node().parent()->getComponent<engine::RectTransform>();
  settingRows_ = {};
  for (engine::Button* row : {closeSetting.get(), privacyPolicyButton.get()})
    settingRows_.rows.emplace_back(row->node().getComponent<engine::RectTransform>());
  // Sorting by height makes front the lowest row and back the highest, whichever button that is in
  // the scene.
  std::ranges::sort(settingRows_.rows, {}, [](const auto& r) { return r->anchoredPosition().y; });
  const auto bottom = [](const engine::RectTransform& r) { return r.anchoredPosition().y - r.sizeDelta().y / 2; };
  const auto top = [](const engine::RectTransform& r) { return r.anchoredPosition().y + r.sizeDelta().y / 2; };
  settingRows_.foot = bottom(*settingRows_.rows.front());
  // This is the space between neighbours only because there are exactly two rows; with a third,
  // the middle row would be counted into it.
  settingRows_.gap = bottom(*settingRows_.rows.back()) - top(*settingRows_.rows.front());
  settingRows_.head = panel.sizeDelta().y - top(*settingRows_.rows.back());
}

// May be called before Initialisation: the layout then returns at once for lack of rows, and
// Initialisation lays them out later with the button's state already set.
void MenuManager::ShowPrivacyButton(bool applicable) {
  privacyPolicyButton->node().setActive(applicable);
  LayOutSettingRows();
}

// Stacks the active rows from the bottom and fits the panel's height to them. With foot 40, gap
// 20, head 60 and rows 100 high, the centres land at 90 and 210 and the panel is 320 high; with
// one row hidden it is 200. It uses the saved spacing, not the present positions, so repeated
// calls give the same result.
void MenuManager::LayOutSettingRows() {
  if (settingRows_.rows.empty()) return;
  float y = settingRows_.foot;
  for (const auto& row : settingRows_.rows) {
    // activeSelf, not activeInHierarchy: the rows are also laid out while the settings screen is
    // closed, when none of them is active in the hierarchy.
    if (!row->node().activeSelf()) continue;
    row->setAnchoredPosition({row->anchoredPosition().x, y + row->sizeDelta().y / 2});
    y += row->sizeDelta().y + settingRows_.gap;
  }
  engine::RectTransform& panel = *closeSetting->node().parent()->getComponent<engine::RectTransform>();
  // The loop adds a gap after the top row too, which is taken off here before the head is added.
  panel.setSizeDelta({panel.sizeDelta().x, y - settingRows_.gap + settingRows_.head});
}

// Called once, from Initialisation. The handlers keep plain pointers to this component and to
// GameManager, so both have to live as long as the buttons can be pressed. The three reward
// buttons only ask for a video here; the reward itself is not given in these handlers.
void MenuManager::SetListener() {
  GameManager* gm = &game();
  haptic->addListener([this] { Haptic(); });
  sound->addListener([this] { Sound(); });
  restartButton->addListener([gm] { gm->ReturnToMainMenuAndRestartGame(); });
  upgradeBallMoneyButton->addListener([gm] { gm->PayToUpgradeBallLevel(); });
  upgradeBallAdButton->addListener([] { KelpraManager::RewardedVideo(RewardedType::AddBall); });
  continuousFire->addListener([] { KelpraManager::RewardedVideo(RewardedType::Continuous); });
  freezeRVButton->addListener([] { KelpraManager::RewardedVideo(RewardedType::Freeze); });
  privacyPolicyButton->addListener([] { KelpraManager::ShowGDPRSettings(); });
  closeSetting->addListener([this] { OpenMainMenu(); });
  settingButton->addListener([this] { OpenSettingMenu(); });
  playerNameInputField->addValueChangedListener([this](const std::string& text) { PlayerNameChanged(text); });
  flagButton->addListener([this] { openScreen(flagScroll->node()); });
}

void MenuManager::update() {
  exits_.update();
  // Done every frame while the list is open, because scrolling brings in new rows without any call
  // to this class.
  if (flagScroll->node().activeInHierarchy() && !flagRowImages_.empty()) showVisibleFlags();
  if (!scene().input().pointerPressed()) return;
  // The message popup closes on the next press anywhere.
  if (resultPopup && resultPopup->activeInHierarchy()) {
    show(resultPopup, false);
    // The frame is noted because the popup is already hidden when PressTakenByMenus is asked, so a
    // look at the screen could no longer tell that this press was used up.
    dismissedFrame_ = static_cast<long>(scene().time().frameCount());
  }
  // The flag list closes on a press outside it; a control under that press still gets it.
  if (flagScroll->node().activeInHierarchy() && !closingScreen(flagScroll->node()) && !pointerOnFlagPicker()) {
    closeScreen(flagScroll->node());
    dismissedFrame_ = static_cast<long>(scene().time().frameCount());
  }
}

// The flag button counts as part of the picker: its own listener opens the list, so treating a
// press on it as outside would close the list and open it again. Without an EventSystem nothing is
// hit, and any press closes the list.
bool MenuManager::pointerOnFlagPicker() const {
  const engine::EventSystem* events = engine::EventSystem::of(scene());
  if (!events) return false;
  for (const auto& hit : events->raycastAll(scene().input().pointerPosition()))
    if (within(hit.node, flagScroll->node()) || within(hit.node, flagButton->node())) return true;
  return false;
}

// Tells whether this frame's press belongs to the menus: either it dismissed a popup or the flag
// list, or it began on a UI element. The first test is needed for presses that landed on no
// control at all.
bool MenuManager::PressTakenByMenus() const {
  if (dismissedFrame_ == static_cast<long>(scene().time().frameCount())) return true;
  const engine::EventSystem* events = engine::EventSystem::of(scene());
  return events && events->pressBeganOnUI();
}

// Takes the wanted state of each main screen; the two popups are always off, so no message
// outlives a change of screen. The flag list is not among them, which is why OpenMainMenu closes
// it itself.
void MenuManager::showScreens(bool main, bool gameScreen, bool win, bool lose, bool setting) {
  // The screens that go off leave first: one that comes on may be drawn over them.
  const std::pair<engine::Node*, bool> screens[] = {{mainMenu.get(), main},       {gameMenu.get(), gameScreen},
                                                    {winMenu.get(), win},         {loseMenu.get(), lose},
                                                    {settingMenu.get(), setting}, {loadingPopup.get(), false},
                                                    {resultPopup.get(), false}};
  for (const auto& [screen, on] : screens)
    if (!on) closeScreen(*screen);
  for (const auto& [screen, on] : screens)
    if (on) openScreen(*screen);
}

void MenuManager::OpenMainMenu() {
  showScreens(true, false, false, false, false);
  UpdateBallUpgrade();
  GameManager& gm = game();
  // The level label gives way when the adaptive opponent is on, the mode in which Initialisation
  // keeps the name and flag picker.
  parentOf(*levelText)->setActive(!gm.AdaptiveAI);
  SetLevelText();
  KelpraManager::ShowBanner();
  KelpraManager::ShowGDPRBanner();
  continuousFire->node().setActive(gm.packRV);
  closeScreen(flagScroll->node());
}

void MenuManager::SetLevelText() {
  levelText->setText(engine::TextTable::shared().format("level", {std::to_string(game().level)}));
}

// Level, price and ball texts are built as finished strings with numbers in them, so they have to
// be built again rather than just shown again.
void MenuManager::RefreshTexts() {
  SetLevelText();
  UpdateBallUpgrade();
}

void MenuManager::OpenGameMenu() {
  showScreens(false, true, false, false, false);
  // The two tutorials exclude each other: tapAiming decides which one is seen.
  show(tuto, !game().tapAiming);
  show(tutoAlternativ, game().tapAiming);
  parentOf(*freezeRVButton)->setActive(false);
}

void MenuManager::OpenWinMenu() {
  showScreens(false, false, true, false, false);
  // Stops running sector tweens before the sector scales are set back below; a tween left alive
  // would write its own scale over the reset.
  scene().system<engine::TweenManager>().killAll("MultiplierScale", true);
  // The coins stay hidden until GainMultiplied shows them, also when an earlier win left them on.
  show(coinFx, false);
  actualMiniGame->RestartForGame();
  // Its buttons pop in once the dim and the title are under way, not ahead of them.
  engine::Node& buttons = actualMiniGame->node();
  buttons.setLocalScale({0, 0, 1});
  scene()
      .system<engine::TweenManager>()
      .scale(buttons, {1, 1, 1}, kWinButtonsPopSeconds)
      .setDelay(kWinButtonsDelay)
      .setEase(engine::Ease::OutBack);
  // Each entry of angleLimits needs both its labels, as neither is tested.
  for (AngleAndGain& sector : angleLimits) {
    sector.rightMultiplier->node().setLocalScale({1, 1, 1});
    sector.leftMultiplier->node().setLocalScale({1, 1, 1});
  }
}

void MenuManager::OpenLoseMenu() {
  showScreens(false, false, false, true, false);
  // The names panel has a meaning only with the adaptive opponent. Its contents are already set:
  // EnemySelection and the name and flag handlers write to the lose screen as they go.
  enemyNameLoseMenu->node().parent()->parent()->setActive(game().AdaptiveAI);
}

void MenuManager::OpenSettingMenu() {
  showScreens(false, false, false, false, true);
  KelpraManager::NeedToShowPolicyButton();
  PlayPopupSound();
}

// The loading and result popups take turns: each of the two methods hides the other's popup. They
// switch at once through show, without the opening and closing of full screens.
void MenuManager::OpenLoadingPopup() {
  show(loadingPopup, true);
  show(resultPopup, false);
  PlayPopupSound();
}

void MenuManager::OpenResultPopup(const std::string& result) {
  show(loadingPopup, false);
  show(resultPopup, true);
  resultTextPopup->setText(result);
  PlayPopupSound();
}

void MenuManager::PlayPopupSound() {
  // A missing sound script means silence, not an error. The local name hides the sound button of
  // this class.
  if (SoundManager* sound = game().soundScript.get()) sound->PlayPopupSound();
}

void MenuManager::GainMultiplied() {
  actualMiniGame->GainMultiplied();
  show(coinFx, true);
}

// Brings the upgrade offer in line with money, level, shooting mode and video availability. It
// reads them once, so it has to be called again after any of them changes.
void MenuManager::UpdateBallUpgrade() {
  GameManager& gm = game();
  const PrefAndConst& pref = *gm.prefScript;
  const int price = gm.GetBallPrice();
  priceText->setText(std::to_string(price));
  // Having exactly the price is enough.
  const bool affordable = gm.monay >= price;
  show(avaibleBallNumber, affordable);
  show(unavaibleBallNumber, !affordable);
  upgradeBallMoneyButton->setInteractable(affordable);
  upgradeBallAdButton->setInteractable(KelpraManager::sdk().IsRewardedVideoAvailable());
  const engine::TextTable& texts = engine::TextTable::shared();
  const char* offer = nullptr;  // the offer's text key
  // Either kind of continuous fire turns the offer from more balls into a faster rate. The number,
  // the offer labels and the popup text switch together, so the popup never names the other
  // upgrade.
  if (gm.continuousShooting || gm.continuousOnce) {
    const float rate = pref.baseRateFire + pref.rateFirePerLevel * static_cast<float>(gm.ballLevel);
    char number[32];
    // Up to seven significant digits and no trailing zeros: a rate of 3.5 reads "3.5", not
    // "3.500000".
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(rate));
    ballNumberText->setText(texts.format("ballRate", {number}));
    offer = "fireFaster";
    ballTextPopup->setTextKey("fasterFire");
  } else {
    ballNumberText->setText(texts.format("ballCount", {std::to_string(gm.ballLevel + pref.baseBalls)}));
    offer = "getMoreBalls";
    ballTextPopup->setTextKey("newBall");
  }
  for (auto& label : getMoreBallTexts) label->setTextKey(offer);
}

void MenuManager::PopBallNumber() {
  engine::TweenManager& tweens = scene().system<engine::TweenManager>();
  engine::Node& number = ballNumberText->node();
  // Two upgrades in quick succession would otherwise leave two tweens fighting over one scale.
  tweens.killAll("BallNumberPop", true);
  number.setLocalScale({1.6f, 1.6f, 1});
  // OutBack runs past its target before settling, so the number shrinks from 1.6 to slightly below
  // 1 and comes back.
  tweens.scale(number, {1, 1, 1}, 0.45f).setEase(engine::Ease::OutBack).setId("BallNumberPop");
}

// Shows the popup for two seconds and then hides it, as a sequence that pauses without blocking
// the game. The ad button is switched off meanwhile; in this class UpdateBallUpgrade is what sets
// it again.
engine::Sequence MenuManager::PopupNewBall() {
  magicUiNewBall->node().setActive(true);
  magicUiNewBall->ShowAll();
  game().checkUpgradeTimer = 3;
  upgradeBallAdButton->setInteractable(false);
  co_await engine::wait(2);
  magicUiNewBall->HideAll();
}

// Plays the search for an opponent by showing random identities one after another; the one on show
// when the time runs out is the opponent. With 1 to 3 seconds in steps of 0.15 to 0.35, at least
// three are shown and at most about twenty.
engine::Sequence MenuManager::EnemySelection() {
  engine::Random& random = engine::Random::shared();
  float timeToSelect = random.range(1.0f, 3.0f);
  loadingMatchmaking->node().setActive(true);
  enemyMagicUi->node().setActive(true);
  playerMagicUi->node().setActive(true);
  const PrefAndConst& pref = *game().prefScript;
  while (timeToSelect > 0) {
    const float timeNext = random.range(0.15f, 0.35f);
    const Identity opponent = pref.GetRandomIdentity();
    enemyName->setText(opponent.name);
    // The lose screen gets the same identity in the same step, so it matches whichever one turns
    // out to be the last.
    enemyNameLoseMenu->setText(opponent.name);
    enemyFlag->setSprite(opponent.flag);
    enemyFlagLoseMenu->setSprite(opponent.flag);
    co_await engine::wait(timeNext);
    // The last step is not cut short: with 1 second and steps of 0.3 the loop makes four steps and
    // takes 1.2 seconds.
    timeToSelect -= timeNext;
  }
  loadingMatchmaking->HideAll();
  playerMagicUi->EventAll();
  enemyMagicUi->EventAll();
}

// Builds one row per flag. Rows are added in catalogue order, so an index into flagRowImages_ is
// also the flag's number, which showVisibleFlags relies on. The row prefab needs its picture at
// child 0 of child 0, its name at child 1 and a button on its root.
void MenuManager::FlagInitialisation() {
  PrefAndConst& pref = *game().prefScript;
  FlagCatalog& flags = *pref.flags;
  engine::RectTransform& content = *flagScroll->content();
  for (int i = 0; i < flags.size(); ++i) {
    engine::Node* row = pref.elementFlagPrefab.instantiate(content.node());
    // Rows stack downwards from the top of the list.
    if (auto* rect = row->getComponent<engine::RectTransform>())
      rect->setAnchoredPosition({rect->anchoredPosition().x, -static_cast<float>(i) * kFlagRowHeight});
    // i is captured by value, so each row keeps its own number after the loop has moved on.
    row->getComponent<engine::Button>()->addListener([this, i] { ButtonFlagClicked(i); });
    // The picture comes when the row first scrolls into view: decoding every flag up front
    // would cost seconds and tens of megabytes for rows the player never sees.
    flagRowImages_.emplace_back(row->child(0)->child(0)->getComponent<engine::Image>());
    row->child(1)->getComponent<engine::Text>()->setText(flags.name(i));
  }
  // The height counts all children of the content, so it comes out exact when the rows are the
  // only ones: 3 rows give 339.
  content.setSizeDelta({0, static_cast<float>(content.node().childCount()) * kFlagRowHeight});
}

// Turns the scroll position into a range of rows, with one spare row on each side so a picture is
// there before its row is seen. Scrolled by 500 in a view 600 high: 500 / 113 gives 4, less 1 is
// 3; 1100 / 113 gives 9, plus 1 is 10, so rows 3 to 10 are filled. The clamps keep the range
// inside the list at both ends.
void MenuManager::showVisibleFlags() {
  const engine::RectTransform& content = *flagScroll->content();
  const float top = content.anchoredPosition().y;  // how far the list has scrolled
  const float height = flagScroll->viewport()->size().y;
  const int first = std::max(0, static_cast<int>(top / kFlagRowHeight) - 1);
  const int last = std::min(static_cast<int>(flagRowImages_.size()) - 1, static_cast<int>((top + height) / kFlagRowHeight) + 1);
  FlagCatalog& flags = *game().prefScript->flags;
  // A row that already has a sprite is skipped, so each picture is asked for once and the cost is
  // spread over the scrolling.
  for (int i = first; i <= last; ++i)
    if (engine::Image* image = flagRowImages_[i].get(); image && !image->sprite()) image->setSprite(flags.sprite(i));
}

// Serves both a click on a row and the saved flag at start-up, when it simply stores the same
// number again. The number goes to the catalogue untested, so it has to be a valid flag index.
void MenuManager::ButtonFlagClicked(int number) {
  GameManager& gm = game();
  gm.flagNumber = number;
  scene().store().setInt("FlagNumber", number);
  const engine::Sprite flag = gm.prefScript->flags->sprite(number);
  playerFlag->setSprite(flag);
  flagButton->node().getComponent<engine::Image>()->setSprite(flag);
  closeScreen(flagScroll->node());
  playerFlagLoseMenu->setSprite(flag);
}

// Runs on each change of the input field and once at start-up with GameManager's own string, where
// the assignment is to itself.
void MenuManager::PlayerNameChanged(const std::string& value) {
  GameManager& gm = game();
  gm.playerName = value;
  scene().store().setString("PlayerName", value);
  playerName->setText(value);
  // The test ends the loop between field and handler: if setting the text reports a change, the
  // second call finds the texts equal and goes no further.
  if (playerNameInputField->text() != value) playerNameInputField->setText(value);
  playerNameLoseMenu->setText(value);
}

// Like Sound below: flips the setting, saves it as 1 or 0, then redraws the icon from the new
// value.
void MenuManager::Haptic() {
  GameManager& gm = game();
  gm.hapticActived = !gm.hapticActived;
  scene().store().setInt("Haptic", gm.hapticActived ? 1 : 0);
  SetHaptic();
}

void MenuManager::Sound() {
  GameManager& gm = game();
  gm.soundActived = !gm.soundActived;
  scene().store().setInt("Sound", gm.soundActived ? 1 : 0);
  SetSound();
}

// Only shows the setting, without changing or saving it, so Initialisation can call it too. Sprite
// 0 stands for on and 1 for off, so hapticS needs both.
void MenuManager::SetHaptic() {
  const auto& icons = game().prefScript->hapticS;
  hapticIcon->setSprite(*icons[game().hapticActived ? 0 : 1]);
}

// Unlike the haptic icon, this one is not swapped: it is visible while sound is on and hidden
// while it is off.
void MenuManager::SetSound() { show(soundIcon, game().soundActived); }
