// The window's whole path for the UI: the scene renderer draws the canvas over the world across
// the whole window, and a click at a pixel of the window reaches the widget drawn there.
#include <gtest/gtest.h>

#include "app/WindowInput.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "support/NearColor.h"
#include "support/UiScene.h"

using engine::Color;

namespace {

const Color kBackground = Color::rgb(10, 10, 10);
const Color kRed = Color::rgb(230, 30, 40);
const Color kGreen = Color::rgb(20, 200, 60);

bool near(Color a, Color b) { return support::nearColor(a, b); }

SDL_Event click(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = SDL_BUTTON_LEFT;
  return e;
}

}  // namespace

TEST(WindowCanvas, AButtonIsDrawnAndClickedAtTheSameWindowPixels) {
  // A 400 x 480 window, wider than 9:16: the canvas is a quarter scale and 1600 units wide, its
  // left edge on the window's.
  constexpr int kWidth = 400, kHeight = 480;
  test::UiScene ui;
  app::WindowInput window(ui.scene.input());
  window.setGeometry(kWidth, kHeight, kWidth, kHeight);

  engine::Node* camNode = ui.scene.createNode("Camera");
  camNode->setPosition({0, 0, -10});
  camNode->addComponent<engine::Camera>()->setBackgroundColor(kBackground);
  // A red floor patch under the button and beyond its right edge: the UI is drawn over the world.
  engine::Node* patch = ui.scene.createNode("Patch");
  patch->setPosition({-1.5f, -4, 0});
  auto* shape = patch->addComponent<engine::ShapeRenderer>();
  shape->setRectangle({3, 2});
  shape->material().color = kRed;

  // Canvas (100, 200) to (500, 400): window pixels x 25..125, y 380..430 from the top.
  engine::Node* buttonNode = ui.image("Play", 100, 200, 400, 200);
  buttonNode->getComponent<engine::Image>()->setColor(kGreen);
  int clicks = 0;
  buttonNode->addComponent<engine::Button>()->addListener([&] { ++clicks; });
  ui.frame();

  engine::FontLibrary fonts(engine::FontLibrary::locate());
  engine::OffscreenTarget target(kWidth, kHeight, fonts);
  engine::SceneRenderer renderer;
  target.render(ui.scene, renderer);

  struct Case {
    const char* what;
    int x, y;  // window pixels, origin top-left
    Color drawn;
    int clicksAfter;
  } cases[] = {
      {"inside the button", 75, 405, kGreen, 1},
      {"near its left edge", 27, 382, kGreen, 2},
      {"world beside the button", 195, 405, kRed, 2},
      {"world background above it", 75, 350, kBackground, 2},
      {"world background at the window's right edge", 396, 405, kBackground, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(near(target.pixel(c.x, c.y), c.drawn));
    window.handle(click(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    ui.frame();
    window.handle(click(SDL_MOUSEBUTTONUP, c.x, c.y));
    ui.frame();
    EXPECT_EQ(clicks, c.clicksAfter);
  }
}
