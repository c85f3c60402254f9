// The main controls keep clear of both shooters on the screen shapes players have: a tall phone,
// a taller one, a tablet and a landscape window. Each control's rectangle on screen is checked
// against the cannons' rectangles as the camera shows them, on the main screen and in a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena/LevelManager.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/loader/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/GameManager.h"
#include "monetisation/LocalPublisherSdk.h"
#include "shooters/Player.h"
#include "support/GamePicture.h"
#include "support/GameWorld.h"
#include "ui/MenuManager.h"
#include "ui/CameraManager.h"
#include "ui/LanguageToggle.h"

namespace {

using support::GameWorld;

struct ScreenBox {
  float x0, y0, x1, y1;  // pixels, origin bottom-left
  // The comparisons are strict, so boxes that merely touch do not overlap: (0, 0)-(10, 10) and
  // (10, 0)-(20, 10) fail at 10 < 10.
  bool overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Lets the failure messages below print a box with its coordinates.
std::ostream& operator<<(std::ostream& out, const ScreenBox& b) {
  return out << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// A cannon as the player sees it: its base and barrel, which reach 0.8 from its centre.
ScreenBox cannonOnScreen(GameWorld& w, const Player& shooter) {
  // The box follows the game's own camera, so it must be measured again after the camera moves
  // between the menu pose and the match pose.
  const engine::Camera& camera = *w.game().cameraScript->thisCamera;
  const engine::Vec3 centre = shooter.node().find("Base")->position();
  // The box starts inside out, with its minimums huge and its maximums hugely negative, so the
  // first corner replaces all four values.
  ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (float dx : {-0.8f, 0.8f})
    for (float dy : {-0.8f, 0.8f}) {
      const engine::Vec3 p = camera.worldToScreenPoint(centre + engine::Vec3(dx, dy, 0));
      // The new box is built in full from the old values before it is assigned, so no side is
      // compared with one already updated.
      box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
  return box;
}

ScreenBox controlOnScreen(GameWorld& w, const std::string& path) {
  // The corners come in canvas units. Multiplying by the first top-level canvas's scale for this
  // screen size turns them into pixels, the unit of the cannon boxes: at a scale of 0.5, a corner
  // at 540 lands on pixel 270.
  const auto canvases = engine::Canvas::topLevel(w.scene().root());
  const float scale = canvases.front()->scaleFor(w.world().screenWidth(), w.world().screenHeight());
  ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 c : w.node(path).getComponent<engine::RectTransform>()->canvasCorners())
    box = {std::min(box.x0, c.x * scale), std::min(box.y0, c.y * scale), std::max(box.x1, c.x * scale),
           std::max(box.y1, c.y * scale)};
  return box;
}

void expectClearOfTheCannons(GameWorld& w, const std::vector<std::string>& controls) {
  LevelManager& arena = *w.game().levelManager;
  const ScreenBox human = cannonOnScreen(w, *arena.playerScript), ai = cannonOnScreen(w, *arena.iaScript);
  const ScreenBox screen{0, 0, static_cast<float>(w.world().screenWidth()), static_cast<float>(w.world().screenHeight())};
  // Guards the checks below: a cannon outside the picture would overlap no control, and they would
  // pass without proving anything.
  EXPECT_TRUE(screen.overlaps(human) && screen.overlaps(ai)) << "both cannons show: " << human << " " << ai;
  for (const std::string& path : controls) {
    // Inactive controls cover nothing and are passed over, such as the name picker, which stays
    // hidden without the adaptive cohort.
    if (!w.node(path).activeInHierarchy()) continue;
    const ScreenBox control = controlOnScreen(w, path);
    EXPECT_FALSE(control.overlaps(human)) << path << " " << control << " covers the player's cannon " << human;
    EXPECT_FALSE(control.overlaps(ai)) << path << " " << control << " covers the opponent's cannon " << ai;
    EXPECT_TRUE(control.x0 >= 0 && control.y0 >= 0 && control.x1 <= screen.x1 && control.y1 <= screen.y1)
        << path << " " << control << " leaves the screen";
  }
}

TEST(ScreenLayout, MainControlsNeverCoverTheShootersAtAnyAspectRatio) {
  const struct {
    const char* name;
    int width, height;
  } screens[] = {{"9:16", 1080, 1920}, {"19.5:9", 1080, 2340}, {"3:4", 1440, 1920}, {"landscape 16:9", 1920, 1080}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    GameWorld w;
    // The shape is set before time runs, so the camera and the layout settle for this screen and
    // not for the default one.
    w.world().setScreenSize(s.width, s.height);
    w.world().stepSeconds(CameraManager::kMoveSeconds + 0.2);  // the menu pose, settled
    expectClearOfTheCannons(w, {"/Canvas/MainMenu/LevelBadge", "/Canvas/MainMenu/NamePicker",
                                "/Canvas/MainMenu/SettingButton", "/Canvas/MainMenu/ContinuousFire",
                                "/Canvas/MainMenu/UpgradePanel", "/Canvas/BankMenu"});

    // A little above the middle lies no control, so this tap starts the match; at 1080 by 1920 it
    // lands on (540, 1056).
    w.world().tap({s.width * 0.5f, s.height * 0.55f});
    ASSERT_TRUE(w.game().gameOn);
    w.world().stepSeconds(CameraManager::kMoveSeconds + 0.2);  // the match pose
    expectClearOfTheCannons(w, {"/Canvas/BankMenu", "/Canvas/GameMenu/Tuto", "/Canvas/GameMenu/TutoAlternativ"});
  }
}

}  // namespace

namespace {

// Every screen reaches every edge of the picture: the middle of each edge is drawn (the backdrop
// or the UI), never the bare black of a bar. TUGSHOT_PICTURES=DIR keeps the pictures.
void expectNoBars(support::GamePicture& picture, int width, int height) {
  const engine::Color black{0, 0, 0, 1};
  const struct {
    const char* edge;
    // Picture rows count from the top, unlike ScreenBox, whose origin is at the bottom. For 540 by
    // 960 the points are (270, 0), (270, 959), (0, 480) and (539, 480).
    int x, y;
  } points[] = {{"top", width / 2, 0}, {"bottom", width / 2, height - 1}, {"left", 0, height / 2},
                {"right", width - 1, height / 2}};
  for (const auto& p : points) {
    const engine::Color c = picture.target().pixel(p.x, p.y);
    // Black sums to 0, so a pixel passes once its three channels together exceed 0.05; a dark
    // backdrop still counts as drawn.
    EXPECT_GT(c.r + c.g + c.b, (black.r + black.g + black.b) + 0.05f) << "a bar at the " << p.edge;
  }
}

TEST(ScreenPictures, EveryScreenFillsThePictureAtEveryAspectRatio) {
  const struct {
    const char* name;
    int width, height;
  } screens[] = {{"9x16", 540, 960}, {"19.5x9", 540, 1170}, {"3x4", 720, 960}, {"16x9", 1280, 720}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    const std::string suffix = std::string("-") + s.name;
    {
      GameWorld w([](engine::MemoryStore& store) { store.setInt("Level", 3); });
      w.world().setScreenSize(s.width, s.height);
      // The picture has the size given to the world, so a position on screen and a pixel in the
      // picture share one scale.
      support::GamePicture picture(w, s.width, s.height);
      w.world().stepSeconds(CameraManager::kMoveSeconds + 0.5);
      picture.take("main" + suffix);
      expectNoBars(picture, s.width, s.height);

      w.menu().OpenSettingMenu();
      w.world().stepSeconds(0.6);
      picture.take("settings" + suffix);
      expectNoBars(picture, s.width, s.height);
      w.menu().OpenMainMenu();
      w.world().stepSeconds(0.3);

      w.world().tap({s.width * 0.5f, s.height * 0.55f});
      ASSERT_TRUE(w.game().gameOn);
      w.world().stepSeconds(CameraManager::kMoveSeconds + 0.6);
      for (int volley = 0; volley < 3; ++volley) {
        w.world().press({s.width * 0.5f, s.height * 0.9f});
        w.world().release();
        w.world().stepSeconds(0.8);
      }
      picture.take("match" + suffix);
      expectNoBars(picture, s.width, s.height);

      // The AI frozen and the bar just short of its net: the next push wins.
      LevelManager& arena = *w.game().levelManager;
      arena.iaScript->FreezeState(true);
      // The bar stops 0.05 below the opponent's net, so the match is still on and has to be won by
      // play, not by the placement itself.
      arena.centralBar->node().setPosition({0, arena.iaScript->filet->position().y - 0.05f, 0});
      for (int i = 0; i < 1200 && w.game().gameOn; ++i) {
        // A shot every 30 frames is two a second, at most 40 within the limit of 1200 frames. The
        // comma keeps press and release under the same condition.
        if (i % 30 == 0) w.world().press({s.width * 0.5f, s.height * 0.9f}), w.world().release();
        w.world().stepFrames(1);
      }
      ASSERT_FALSE(w.game().gameOn);
      // The win screen opens once the balls still out have come home; it is drawn mid-confetti.
      const engine::Node& winMenu = w.node("/Canvas/WinMenu");
      // The wait allows the game's own longest delay plus one second, counted in frames, so a
      // change to that constant carries over to this limit.
      for (int i = 0; i < 60 * (GameManager::kLongestWinWait + 1) && !winMenu.activeInHierarchy(); ++i)
        w.world().stepFrames(1);
      ASSERT_TRUE(winMenu.activeInHierarchy());
      w.world().stepSeconds(1.2);
      picture.take("win" + suffix);
      expectNoBars(picture, s.width, s.height);
    }
    {
      // The loss needs a world of its own, since the one above has ended in a win; its scope has
      // closed by now.
      GameWorld w;
      w.world().setScreenSize(s.width, s.height);
      support::GamePicture picture(w, s.width, s.height);
      w.world().stepSeconds(0.5);
      w.world().tap({s.width * 0.5f, s.height * 0.55f});
      ASSERT_TRUE(w.game().gameOn);
      w.world().stepSeconds(0.6);
      LevelManager& arena = *w.game().levelManager;
      arena.playerScript->FreezeState(true);
      // The mirror of the win: the human is frozen and the bar lies 0.05 above the human's net.
      // Nobody taps here, so the opponent has up to 1800 frames, or 30 s, to finish it.
      arena.centralBar->node().setPosition({0, arena.playerScript->filet->position().y + 0.05f, 0});
      for (int i = 0; i < 1800 && w.game().gameOn; ++i) w.world().stepFrames(1);
      ASSERT_FALSE(w.game().gameOn);
      w.world().stepSeconds(1.0);
      picture.take("lose" + suffix);
      expectNoBars(picture, s.width, s.height);
    }
  }
}

}  // namespace

namespace {

// These settings bring up screens the tour depends on: the consent banner, whose Accept button is
// tapped first, and the name picker with its flag list.
monetisation::LocalSdkSettings tourSdk() {
  monetisation::LocalSdkSettings s;
  s.rewardedLoadSeconds = 1;
  s.rewardedFillRate = 1;
  s.interstitialConditions = {-1, -1, -1, -1};
  s.gdprApplicable = true;
  s.cohort = "03";  // the cohort with the flag list
  return s;
}

// Every screen a player meets, in each language, at each screen shape: consent, main (with the
// shop), settings, flag list, the match with its hint, the last-chance offer, pause, a video
// advert of our own, lose, win, and the loading screen. Each reaches every edge of the picture.
// TUGSHOT_PICTURES=DIR keeps them as DIR/<screen>-<shape>-<language>.png.
TEST(ScreenPictures, EveryScreenInEveryLanguageAtEveryAspectRatio) {
  const struct {
    const char* name;
    int width, height;
  } screens[] = {{"9x16", 540, 960}, {"19.5x9", 540, 1170}, {"3x4", 720, 960}, {"16x9", 1280, 720}};
  for (const char* language : {"zh", "en"})
    for (const auto& s : screens) {
      SCOPED_TRACE(std::string(language) + " " + s.name);
      const std::string suffix = std::string("-") + s.name + "-" + language;
      // The world is held through a pointer so that it can be ended by hand before the boot world
      // is made further down.
      auto w = GameWorld::withLocalSdk(tourSdk(), [&](engine::MemoryStore& store) {
        store.setString(LanguageToggle::kKey, language);
        store.setInt("Level", 3);
      });
      w->world().setScreenSize(s.width, s.height);
      support::GamePicture picture(*w, s.width, s.height);
      // Pairs each picture with the edge check, so a screen added to the tour cannot miss it.
      const auto take = [&](const std::string& screen) {
        picture.take(screen + suffix);
        expectNoBars(picture, s.width, s.height);
      };
      // The consent banner is the first thing up, so one frame is enough, and its picture must
      // come before Accept dismisses it.
      w->world().stepFrames(1);
      take("consent");
      w->tapForeground("/Foreground/ConsentBanner/Sheet/Accept");
      w->world().stepSeconds(CameraManager::kMoveSeconds + 1.5);
      take("main");

      w->tapNode("/Canvas/MainMenu/SettingButton");
      w->world().stepSeconds(0.8);
      take("settings");
      w->tapNode("/Canvas/SettingMenu/Panel/CloseSetting");
      w->world().stepSeconds(0.6);

      w->tapNode("/Canvas/MainMenu/NamePicker/FlagButton");
      w->world().stepSeconds(0.6);
      take("flag-list");
      w->tapNode("/Canvas/MainMenu/NamePicker/FlagScroll/Viewport/Content/FlagRow");
      w->world().stepSeconds(0.6);

      GameManager& gm = w->game();
      w->world().tap({s.width * 0.5f, s.height * 0.55f});
      // The adaptive opponent's presentation delays the start, so gameOn is awaited for up to 600
      // frames, 10 s, where the plain worlds above expect it right after the tap.
      for (int i = 0; i < 600 && !gm.gameOn; ++i) w->world().stepFrames(1);  // through matchmaking
      ASSERT_TRUE(gm.gameOn);
      w->world().stepSeconds(CameraManager::kMoveSeconds + 0.6);
      take("match");
      w->world().pressKey("escape");
      w->world().stepSeconds(0.5);
      take("pause");
      w->world().pressKey("escape");
      w->world().stepSeconds(0.3);

      LevelManager& arena = *gm.levelManager;
      // The offer belongs to a match nearly lost but still running: the bar rests 0.6 above the
      // human's net, with the opponent frozen so that its fire does not end the match before the
      // picture.
      arena.iaScript->FreezeState(true);
      gm.packRV = true;
      arena.centralBar->node().setPosition({0, arena.playerScript->filet->position().y + 0.6f, 0});
      w->world().stepSeconds(1.2);
      take("last-chance");

      arena.playerScript->FreezeState(true);
      // A large negative move loses the match outright, and the 2.5 s after it give the lose
      // screen time to come in.
      arena.MoveCentralBar(-100);
      w->world().stepSeconds(2.5);
      ASSERT_FALSE(gm.gameOn);
      take("lose");
      w->tapNode("/Canvas/LoseMenu/RestartButton");
      w->world().stepSeconds(6);
      // The advert is optional here, so it is pictured only if it came up. It must be closed
      // before the next tap, which is meant for the main screen.
      if (w->foregroundNode("/Foreground/Advert").activeInHierarchy()) {  // the cohort's interstitial
        take("interstitial");
        w->tapForeground("/Foreground/Advert/Close");
        w->world().stepSeconds(1);
      }

      w->world().tap({s.width * 0.5f, s.height * 0.55f});
      for (int i = 0; i < 600 && !gm.gameOn; ++i) w->world().stepFrames(1);
      ASSERT_TRUE(gm.gameOn);
      w->world().stepSeconds(0.6);
      // Positive moves push the bar towards the opponent's net, the opposite of the move that lost
      // the first match.
      arena.MoveCentralBar(100);
      arena.MoveCentralBar(1);
      w->world().stepSeconds(1.6);
      take("win");
      w->menu().OpenMainMenu();
      w->world().stepSeconds(1.5);
      w->tapNode("/Canvas/MainMenu/UpgradePanel/UpgradeAd");
      // The wait is longer than the 1 s load time set in tourSdk, so the advert can be up when its
      // picture is taken.
      w->world().stepSeconds(3);
      take("advert");
      // picture, gm and arena all refer to this world, so neither they nor take may be used from
      // here on. That is why the loading screen has its own picture and calls expectNoBars
      // directly.
      w.reset();

      GameWorld boot([&](engine::MemoryStore& store) { store.setString(LanguageToggle::kKey, language); });
      boot.world().setScreenSize(s.width, s.height);
      support::GamePicture bootPicture(boot, s.width, s.height);
      // The boot scene is loaded in place of the game scene that the world started with, and half
      // a second later the loading screen is drawn.
      boot.scene().system<engine::SceneManager>().loadSceneNow(GameContent::kBootIndex);
      boot.world().stepSeconds(0.5);
      bootPicture.take("loading" + suffix);
      expectNoBars(bootPicture, s.width, s.height);
    }
}

}  // namespace
