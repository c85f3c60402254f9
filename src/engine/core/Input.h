#pragma once
// The primary pointer (first touch or left mouse button), the screen size and the keys pressed
// this frame. Fed by the window's events, or by scripts in tests and headless runs; the fed
// events take effect at the start of the next frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input {
 public:
  // Feeding, in pixels with the origin at the bottom-left of the screen.
  void pointerDown(Vec2 position);
  void pointerMove(Vec2 position);
  void pointerUp(Vec2 position);
  // Mouse wheel notches (y > 0: away from the user); they add up until the next frame.
  void wheel(Vec2 notches);
  // Keys by name, lower case: "f", "m", "escape", "space".
  void keyDown(std::string key);
  void setScreenSize(int width, int height);
  // The window lost the focus or was minimised.
  void loseFocus() { pendingFocusLost_ = true; }
  // Copies what was fed since the last frame, and the screen size, to `other` (a foreground
  // scene that sees every event the scene under it is fed).
  void forwardTo(Input& other) const;
  // Forgets what was fed since the last frame and lets go of a held pointer without a release:
  // for a scene that does not run this frame, so nothing piles up for its next one.
  void dropPending();

  // Reading, for the current frame.
  bool pointerPressed() const { return pressed_; }
  bool pointerHeld() const { return held_; }
  bool pointerReleased() const { return released_; }
  Vec2 pointerPosition() const { return position_; }
  Vec2 wheelDelta() const { return wheel_; }
  bool keyPressed(const std::string& key) const;
  bool focusLost() const { return focusLost_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Applies what was fed since the last frame. Called by the scene at the start of a frame.
  void beginFrame();

  // What has been fed since the last frame and not yet applied (to record a run).
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 position;
  };
  const std::vector<Event>& pendingPointer() const { return pending_; }
  const std::vector<std::string>& pendingKeys() const { return pendingKeys_; }
  Vec2 pendingWheel() const { return pendingWheel_; }

 private:
  std::vector<Event> pending_;
  std::vector<std::string> pendingKeys_;
  std::vector<std::string> keys_;
  bool pressed_ = false, held_ = false, released_ = false;
  bool down_ = false;  // state after the events fed so far
  bool pendingFocusLost_ = false, focusLost_ = false;
  Vec2 position_{0, 0};
  Vec2 pendingWheel_{0, 0}, wheel_{0, 0};
  int screenWidth_ = 1080, screenHeight_ = 1920;
};

}  // namespace engine
