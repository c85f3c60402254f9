#pragma once
// Turns a window's SDL events into the game's input: the left mouse button and the first finger
// drive the one pointer (mouse events that SDL makes up from touches are dropped, so a tap counts
// once), keys become lower-case names ("f", "m", "escape"), losing the focus or being minimised
// is reported, the mouse wheel scrolls, typed text and backspace go to engine::TextInput (unless
// told to take no typing: a replay being watched types only what it recorded). The
// game fills the whole drawable output: positions become its pixels with the origin at the
// bottom-left, and a drag that leaves the window keeps its edge position.
#include <SDL_events.h>

#include <cstdint>

#include "engine/core/Input.h"

namespace app {

class WindowInput {
 public:
  explicit WindowInput(engine::Input& input, bool typing = true) : input_(input), typing_(typing) {}

  // Window size in points and drawable output size in pixels (they differ on HiDPI screens).
  void setGeometry(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

  // Feeds one event; returns false when it asks the program to quit.
  bool handle(const SDL_Event& event);

 private:
  enum class Holder { None, Mouse, Finger };
  engine::Vec2 fromWindow(float x, float y) const;
  engine::Vec2 fromFinger(float x, float y) const;
  // Output pixels (top-left origin) to game pixels (bottom-left origin); the clamped form keeps
  // a point outside the output on its edge.
  engine::Vec2 toGame(engine::Vec2 output) const { return {output.x, outputSize_.y - output.y}; }
  engine::Vec2 toGameClamped(engine::Vec2 output) const;
  bool inside(engine::Vec2 output) const;
  void press(Holder who, std::int64_t finger, engine::Vec2 output);
  void move(Holder who, std::int64_t finger, engine::Vec2 output);
  void release(Holder who, std::int64_t finger, engine::Vec2 output);

  engine::Input& input_;
  bool typing_;
  engine::Vec2 pointScale_{1, 1};
  engine::Vec2 outputSize_{540, 960};
  Holder holder_ = Holder::None;
  std::int64_t finger_ = 0;
};

}  // namespace app
