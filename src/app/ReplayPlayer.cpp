/*
 * Plays recorded frames back into a live scene, one per step. A step feeds the frame's events to
 * the input and the shared text field, lets the SDK run its completions before and after the scene
 * advances, then compares a fresh state capture with the next recorded checkpoint. The cursors
 * into the frame and checkpoint lists only move forward, so going back needs a new player on a
 * fresh scene. The first difference is kept in desync_, and from then on every step refuses to
 * run.
 */
#include "app/ReplayPlayer.h"

#include <charconv>
#include <cmath>

#include "app/ReplayingSdk.h"
#include "app/StateHash.h"
#include "engine/ui/TextInput.h"

namespace app {

namespace {

engine::Vec2 vec(const ReplayEvent& e) {
  if (e.fields.size() != 2) return {0, 0};
  return {ReplayFile::readFloat(e.fields[0]).value_or(0), ReplayFile::readFloat(e.fields[1]).value_or(0)};
}

// Text that doesn't start with a number, or is out of range, leaves 0; anything after the digits
// is ignored, so "12x" gives 12.
int whole(const std::string& text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A missing field reads as empty, which whole() then turns into 0.
std::string text(const ReplayEvent& e, std::size_t i) { return i < e.fields.size() ? e.fields[i] : std::string(); }

}  // namespace

ReplayPlayer::ReplayPlayer(engine::Scene& scene, const ReplayFile& replay, ReplayingSdk* sdk)
    : scene_(scene), replay_(replay), sdk_(sdk), frameTime_(replay.frameTime) {}

// Peeks without moving the cursor, so a caller can ask before deciding to step. frame_ counts
// frames already played, hence the + 1. Without a 't' event the last length still holds.
float ReplayPlayer::nextFrameTime() const {
  if (nextEvents_ < replay_.frames.size() && replay_.frames[nextEvents_].frame == frame_ + 1)
    for (const ReplayEvent& e : replay_.frames[nextEvents_].events)
      if (e.code == 't' && !e.fields.empty()) return ReplayFile::readFloat(e.fields[0]).value_or(frameTime_);
  return frameTime_;
}

void ReplayPlayer::feed(const ReplayFrame& frame) {
  engine::Input& input = scene_.input();
  for (const ReplayEvent& e : frame.events) {
    switch (e.code) {
      case 't':
        // Stays in force for later frames, since the recorder writes a length only when it
        // changes.
        if (!e.fields.empty()) frameTime_ = ReplayFile::readFloat(e.fields[0]).value_or(frameTime_);
        break;
      case 's':
        if (e.fields.size() == 2) input.setScreenSize(whole(e.fields[0]), whole(e.fields[1]));
        break;
      case 'd':
        input.pointerDown(vec(e));
        break;
      case 'm':
        input.pointerMove(vec(e));
        break;
      case 'u':
        input.pointerUp(vec(e));
        break;
      case 'w':
        input.wheel(vec(e));
        break;
      case 'k':
        if (!e.fields.empty()) input.keyDown(e.fields[0]);
        break;
      case 'p':
        // Only marks the frame; step() acts on it once all the events are in.
        paused_ = true;
        break;
      // Typed text goes straight to the focused field, as the window delivers it between frames.
      case 'x':
        engine::TextInput::shared().deliver({engine::TextInput::Event::Kind::Text, text(e, 0), 0, 0});
        break;
      case 'e':
        engine::TextInput::shared().deliver(
            {engine::TextInput::Event::Kind::Editing, text(e, 0), whole(text(e, 1)), whole(text(e, 2))});
        break;
      case 'b':
        engine::TextInput::shared().deliver({engine::TextInput::Event::Kind::Backspace, {}, 0, 0});
        break;
      default:  // the publisher services' answers and completions go through the SDK
        break;
    }
  }
}

bool ReplayPlayer::step() {
  if (finished() || desync_) return false;
  ++frame_;
  // Frames without events are not in the list, so the cursor waits: with frames 1 and 5 stored, it
  // rests on 5 while 2 to 4 run.
  if (nextEvents_ < replay_.frames.size() && replay_.frames[nextEvents_].frame == frame_)
    feed(replay_.frames[nextEvents_++]);
  if (sdk_) sdk_->beforeFrame(frame_);
  // A covered frame: the scene stood still and its input went to the cover.
  if (paused_) scene_.input().dropPending();
  else scene_.runFrame(frameTime_);
  paused_ = false;
  if (sdk_) sdk_->afterFrame(frame_);
  check();
  return !desync_;
}

void ReplayPlayer::run() {
  while (step()) {
  }
}

void ReplayPlayer::check() {
  // Must follow the recorder's rule exactly. Going from 3.9 to 5.1 s gives a single checkpoint,
  // for second 5, and second 0 never has one.
  const int second = static_cast<int>(std::floor(scene_.time().time()));
  if (second <= lastSecond_) return;
  lastSecond_ = second;
  const ReplayCheckpoint now = StateHash::capture(scene_, second);
  if (nextCheckpoint_ >= replay_.checkpoints.size()) {
    if (!replay_.complete) return;  // the run stopped before this checkpoint reached the file
    desync_ = "desync at " + std::to_string(second) + " s: the recording has no checkpoint for it";
    return;
  }
  const ReplayCheckpoint& recorded = replay_.checkpoints[nextCheckpoint_++];
  // Game time ran differently. The earlier second is reported as the point of parting: 6 reached
  // against 5 recorded reads "desync at 5 s".
  if (recorded.second != second) {
    desync_ = "desync at " + std::to_string(std::min(second, recorded.second)) + " s: game time reached " +
              std::to_string(second) + " s at frame " + std::to_string(frame_) + ", recorded " +
              std::to_string(recorded.second) + " s at frame " + std::to_string(recorded.frame);
    return;
  }
  if (auto diff = StateHash::difference(recorded, now)) {
    desync_ = "desync at " + std::to_string(second) + " s: " + *diff;
    return;
  }
  ++matched_;
}

}  // namespace app
