#pragma once
// Turns a window's SDL events into the game's input: the left mouse button and the first finger
// drive the one pointer (mouse events that SDL makes up from touches are dropped, so a tap counts
// once), presses in the letterbox bars reach nothing, keys become lower-case names ("f", "m",
// "escape"), losing the focus or being minimised is reported, the mouse wheel scrolls, typed
// text and backspace go to engine::TextInput. Positions
// become game pixels, origin bottom-left.
#include <SDL_events.h>

#include <cstdint>

#include "app/Letterbox.h"
#include "engine/core/Input.h"

namespace app {

class WindowInput {
 public:
  explicit WindowInput(engine::Input& input) : input_(input) {}

  // Window size in points and drawable output size in pixels (they differ on HiDPI screens).
  void setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
  const Letterbox& letterbox() const { return letterbox_; }

  // Feeds one event; returns false when it asks the program to quit.
  bool handle(const SDL_Event& event);

 private:
  enum class Holder { None, Mouse, Finger };
  engine::Vec2 fromWindow(float x, float y) const;
  engine::Vec2 fromFinger(float x, float y) const;
  void press(Holder who, std::int64_t finger, engine::Vec2 output);
  void move(Holder who, std::int64_t finger, engine::Vec2 output);
  void release(Holder who, std::int64_t finger, engine::Vec2 output);

  engine::Input& input_;
  Letterbox letterbox_ = Letterbox::fit(540, 960);
  engine::Vec2 pointScale_{1, 1};
  engine::Vec2 outputSize_{540, 960};
  Holder holder_ = Holder::None;
  std::int64_t finger_ = 0;
};

}  // namespace app
