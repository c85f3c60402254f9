/*
 * Translates SDL events into pointer, wheel, key and text input for the game. Positions from the
 * mouse or a finger first become output pixels, then game pixels with y turned round. press, move
 * and release share one holder: whoever pressed first keeps the pointer until its own release, and
 * other presses are ignored meanwhile. setGeometry has to run before events are handled whenever
 * the window's size changes, since the conversions rest on it.
 */
#include "app/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/ui/TextInput.h"

namespace app {

void WindowInput::setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
  outputSize_ = {static_cast<float>(outputWidth), static_cast<float>(outputHeight)};
  // Pixels per window point: a 540 point window with 1080 pixels of output gives 2, so a mouse at
  // x = 100 lands on pixel 200. The lower bound of 1 keeps a window of size zero from dividing by
  // zero.
  pointScale_ = {outputSize_.x / static_cast<float>(std::max(windowWidth, 1)),
                 outputSize_.y / static_cast<float>(std::max(windowHeight, 1))};
  input_.setScreenSize(std::max(outputWidth, 1), std::max(outputHeight, 1));
}

engine::Vec2 WindowInput::toGameClamped(engine::Vec2 output) const {
  return toGame({std::clamp(output.x, 0.0f, outputSize_.x), std::clamp(output.y, 0.0f, outputSize_.y)});
}

bool WindowInput::inside(engine::Vec2 output) const {
  // The far edges are outside: with a width of 540, x = 0 is in and x = 540 is out.
  return output.x >= 0 && output.y >= 0 && output.x < outputSize_.x && output.y < outputSize_.y;
}

engine::Vec2 WindowInput::fromWindow(float x, float y) const { return {x * pointScale_.x, y * pointScale_.y}; }
// SDL gives touches as fractions of the window, so they scale by the output size directly: 0.5 of
// 1080 is pixel 540.
engine::Vec2 WindowInput::fromFinger(float x, float y) const { return {x * outputSize_.x, y * outputSize_.y}; }

void WindowInput::press(Holder who, std::int64_t finger, engine::Vec2 output) {
  if (holder_ != Holder::None) return;  // the pointer is already held by someone else
  // Leaving before the hold is taken means that the drag and release following an outside press
  // are not taken for a held pointer's.
  if (!inside(output)) return;
  holder_ = who;
  finger_ = finger;
  input_.pointerDown(toGame(output));
}

void WindowInput::move(Holder who, std::int64_t finger, engine::Vec2 output) {
  // The finger number matters only for touches: a second finger's motion fails this test and does
  // not drag the pointer.
  if (holder_ == who && (who != Holder::Finger || finger_ == finger)) {
    input_.pointerMove(toGameClamped(output));
  } else if (holder_ == Holder::None && who == Holder::Mouse) {
    if (inside(output)) input_.pointerMove(toGame(output));  // hovering
  }
}

void WindowInput::release(Holder who, std::int64_t finger, engine::Vec2 output) {
  // Only the holder can let go, so lifting a second finger leaves the first one's drag going.
  if (holder_ != who || (who == Holder::Finger && finger_ != finger)) return;
  holder_ = Holder::None;
  // Clamped rather than dropped when outside, so each accepted press gets its pointerUp even if
  // the button is let go beyond the window.
  input_.pointerUp(toGameClamped(output));
}

bool WindowInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      // Looking away pauses the game, as a phone does when the app goes to the background.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        input_.loseFocus();
      // Closing the window asks to quit just as SDL_QUIT does; other window events keep the
      // program running.
      return e.window.event != SDL_WINDOWEVENT_CLOSE;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        press(Holder::Mouse, 0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        move(Holder::Mouse, 0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      // Notches as the system reports them (already turned round under "natural" scrolling, so
      // a scroll view follows the user's setting).
      if (e.wheel.which != SDL_TOUCH_MOUSEID) input_.wheel({e.wheel.preciseX, e.wheel.preciseY});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        release(Holder::Mouse, 0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN:
      press(Holder::Finger, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      move(Holder::Finger, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      release(Holder::Finger, e.tfinger.fingerId, fromFinger(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN:
      // Backspace edits the focused field, repeating while held, like typed text.
      if (typing_ && e.key.keysym.sym == SDLK_BACKSPACE && engine::TextInput::shared().active())
        engine::TextInput::shared().deliver({engine::TextInput::Event::Kind::Backspace, {}, 0, 0});
      // The game gets one keyDown for a held key; the repeats serve only the backspace editing
      // above.
      if (!e.key.repeat) {
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (!name.empty()) {
          // The unsigned char parameter is needed because key names may hold UTF-8 bytes, and
          // std::tolower is undefined for negative values.
          std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
          input_.keyDown(std::move(name));
        }
      }
      break;
    case SDL_TEXTINPUT:
      if (typing_) engine::TextInput::shared().deliver({engine::TextInput::Event::Kind::Text, e.text.text, 0, 0});
      break;
    case SDL_TEXTEDITING:
      if (typing_)
        engine::TextInput::shared().deliver(
            {engine::TextInput::Event::Kind::Editing, e.edit.text, e.edit.start, e.edit.length});
      break;
    default:
      break;
  }
  return true;
}

}  // namespace app
