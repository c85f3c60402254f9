/*
 * Feeds hand-made SDL events to the window's input translator and reads the outcome from the
 * engine's input. Pointer, wheel, key and focus events are handled first and then read after a
 * frame begins, so the tests alternate handle() and frame(). Expected positions are in output
 * pixels with y counted up from the bottom, while SDL's mouse events count window points down from
 * the top. Typed text takes another path: it goes to the listener of the shared text input without
 * waiting for a frame.
 */
#include <gtest/gtest.h>

#include "app/WindowInput.h"
#include "engine/ui/TextInput.h"

using engine::Vec2;

namespace {

// SDL_Event is a union, so the fields filled must be those of the member that matches the type:
// motion for moves, button for presses and releases.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points. The id tells
// which finger an event belongs to.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A 500 x 480 point window drawn at twice the pixels: the game is the whole 1000 x 960 output.
struct Window {
  // Declared before win, which is bound to it: members are constructed in declaration order.
  engine::Input input;
  app::WindowInput win{input};
  Window() { win.setGeometry(500, 480, 1000, 960); }
  void frame() { input.beginFrame(); }
};

}  // namespace

TEST(WindowInput, MouseDrivesThePointerInOutputPixelsOverTheWholeWindow) {
  Window w;
  EXPECT_EQ(w.input.screenWidth(), 1000);
  EXPECT_EQ(w.input.screenHeight(), 960);

  w.win.handle(mouse(SDL_MOUSEBUTTONDOWN, 4, 100));  // near the left edge: part of the game too
  w.frame();
  EXPECT_TRUE(w.input.pointerPressed());
  // Points double to (8, 200), then y flips: 960 - 200 = 760.
  EXPECT_EQ(w.input.pointerPosition(), Vec2(8, 760));
  w.win.handle(mouse(SDL_MOUSEBUTTONUP, 4, 100));
  w.frame();

  w.win.handle(mouse(SDL_MOUSEBUTTONDOWN, 250, 120));  // output (500, 240)
  w.frame();
  EXPECT_TRUE(w.input.pointerPressed());
  EXPECT_EQ(w.input.pointerPosition(), Vec2(500, 720));

  w.win.handle(mouse(SDL_MOUSEMOTION, 260, 240));
  w.frame();
  EXPECT_EQ(w.input.pointerPosition(), Vec2(520, 480));
  // A drag that leaves the window keeps its edge position.
  w.win.handle(mouse(SDL_MOUSEBUTTONUP, 700, 900));
  w.frame();
  EXPECT_TRUE(w.input.pointerReleased());
  // (700, 900) doubles to (1400, 1800), is held to (1000, 960), and flips to y 0.
  EXPECT_EQ(w.input.pointerPosition(), Vec2(1000, 0));
}

TEST(WindowInput, WheelNotchesAddUpUntilTheNextFrame) {
  Window w;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 1;
  w.win.handle(e);
  e.wheel.preciseX = 0.5f;
  e.wheel.preciseY = 2;
  w.win.handle(e);
  // The event still carries (0.5, 2); counting it would give (1, 5) instead of (0.5, 3).
  e.wheel.which = SDL_TOUCH_MOUSEID;  // not a wheel
  w.win.handle(e);
  w.frame();
  EXPECT_EQ(w.input.wheelDelta(), Vec2(0.5f, 3));
  w.frame();
  EXPECT_EQ(w.input.wheelDelta(), Vec2(0, 0));
}

TEST(WindowInput, FingersDriveThePointerOnceAndTouchMadeMouseEventsAreDropped) {
  Window w;
  // Half of 1000 is x 500; a quarter of 960 is 240 from the top, so y is 720 from the bottom.
  w.win.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  w.win.handle(mouse(SDL_MOUSEBUTTONDOWN, 250, 120, SDL_TOUCH_MOUSEID));  // SDL's copy of the touch
  w.win.handle(finger(SDL_FINGERDOWN, 8, 0.6f, 0.6f));                    // a second finger: ignored
  w.frame();
  EXPECT_TRUE(w.input.pointerPressed());
  EXPECT_EQ(w.input.pointerPosition(), Vec2(500, 720));

  // Neither the second finger nor the mouse copy may end the press, which belongs to finger 7.
  w.win.handle(finger(SDL_FINGERUP, 8, 0.6f, 0.6f));
  w.win.handle(mouse(SDL_MOUSEBUTTONUP, 250, 120, SDL_TOUCH_MOUSEID));
  w.frame();
  EXPECT_FALSE(w.input.pointerReleased());
  EXPECT_TRUE(w.input.pointerHeld());

  // A move and a lift within one frame both count: the release is reported at the place moved to.
  w.win.handle(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  w.win.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  w.frame();
  EXPECT_TRUE(w.input.pointerReleased());
  EXPECT_EQ(w.input.pointerPosition(), Vec2(500, 480));
}

TEST(WindowInput, KeysQuitAndTypedTextReachTheirListeners) {
  Window w;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_f;
  // A true result means keep running; the quit event at the end of this test gives false.
  EXPECT_TRUE(w.win.handle(key));
  key.key.keysym.sym = SDLK_ESCAPE;
  w.win.handle(key);
  key.key.keysym.sym = SDLK_m;
  key.key.repeat = 1;  // held keys repeat; only the first press counts
  w.win.handle(key);
  w.frame();
  EXPECT_TRUE(w.input.keyPressed("f"));
  EXPECT_TRUE(w.input.keyPressed("escape"));
  EXPECT_FALSE(w.input.keyPressed("m"));

  std::vector<std::string> got;
  std::vector<bool> switched;
  engine::TextInput& text = engine::TextInput::shared();
  // The text input is shared by the whole process and this lambda refers to a local vector, so the
  // backend must be cleared before the test ends.
  text.setBackend([&](bool on, engine::Rect) { switched.push_back(on); });
  text.start(
      [&](const engine::TextInput::Event& e) {
        got.push_back(e.kind == engine::TextInput::Event::Kind::Backspace ? "<bs>" : e.utf8);
      },
      {0, 0, 100, 40});
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "球", sizeof typed.text.text);
  w.win.handle(typed);
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_BACKSPACE;
  w.win.handle(back);
  back.key.repeat = 1;  // a held backspace keeps deleting
  w.win.handle(back);
  app::WindowInput watching(w.input, false);  // a replay being watched types only what it recorded
  watching.handle(typed);
  watching.handle(back);
  text.stop();
  w.win.handle(typed);  // no field has focus: dropped
  w.win.handle(back);
  text.setBackend(nullptr);
  // One typed character, then the first backspace and its repeat. The watching window and the
  // events after stop() add nothing.
  EXPECT_EQ(got, (std::vector<std::string>{"球", "<bs>", "<bs>"}));
  // The backend hears off once before start() turns it on, then off again from stop().
  EXPECT_EQ(switched, (std::vector<bool>{false, true, false}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(w.win.handle(quit));
}

TEST(WindowInput, LosingTheFocusOrBeingMinimisedIsReportedForOneFrame) {
  for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    Window w;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    EXPECT_TRUE(w.win.handle(e)) << "keeps running";
    w.frame();
    EXPECT_TRUE(w.input.focusLost());
    // A frame with no new event clears the report.
    w.frame();
    EXPECT_FALSE(w.input.focusLost());
  }
  Window w;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  w.win.handle(e);
  w.frame();
  EXPECT_FALSE(w.input.focusLost());
}
