/*
 * Collects fed events in pending lists and turns them into one frame's state in beginFrame.
 * Readers see nothing of them until then, except the screen size, which changes at once. down_
 * carries the pointer's state from frame to frame, so presses and releases are found as changes to
 * it.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::pointerDown(Vec2 position) { pending_.push_back({Kind::Down, position}); }
void Input::pointerMove(Vec2 position) { pending_.push_back({Kind::Move, position}); }
void Input::pointerUp(Vec2 position) { pending_.push_back({Kind::Up, position}); }
void Input::wheel(Vec2 notches) { pendingWheel_ += notches; }
void Input::keyDown(std::string key) { pendingKeys_.push_back(std::move(key)); }

void Input::setScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void Input::forwardTo(Input& other) const {
  other.pending_.insert(other.pending_.end(), pending_.begin(), pending_.end());
  other.pendingKeys_.insert(other.pendingKeys_.end(), pendingKeys_.begin(), pendingKeys_.end());
  other.pendingWheel_ += pendingWheel_;
  other.pendingFocusLost_ = other.pendingFocusLost_ || pendingFocusLost_;
  other.setScreenSize(screenWidth_, screenHeight_);
}

void Input::dropPending() {
  pending_.clear();
  pendingKeys_.clear();
  pendingWheel_ = {0, 0};
  pendingFocusLost_ = false;
  // With down_ cleared, a later Up finds nothing held and reports no release.
  down_ = false;
}

bool Input::keyPressed(const std::string& key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Input::beginFrame() {
  pressed_ = released_ = false;
  // A repeated Down or an unmatched Up only moves the position. Down then Up in one frame leaves
  // down_ false with both flags set.
  for (const Event& e : pending_) {
    position_ = e.position;
    if (e.kind == Kind::Down && !down_) {
      down_ = true;
      pressed_ = true;
    } else if (e.kind == Kind::Up && down_) {
      down_ = false;
      released_ = true;
    }
  }
  pending_.clear();
  wheel_ = pendingWheel_;
  pendingWheel_ = {0, 0};
  // A press and release within one frame still counts as held for that frame.
  held_ = down_ || (pressed_ && released_);
  focusLost_ = pendingFocusLost_;
  pendingFocusLost_ = false;
  keys_ = std::move(pendingKeys_);
  pendingKeys_.clear();
}

}  // namespace engine
