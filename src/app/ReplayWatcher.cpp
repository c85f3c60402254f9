/*
 * Turns window time into replay steps and draws a progress bar over the scene. Each window frame
 * handles the controls first, then adds the real time to owed_ and plays recorded frames for as
 * long as that covers their lengths. Seeking steps the same player without waiting, and going back
 * rebuilds the session and player from the options.
 */
#include "app/ReplayWatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameSession.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/WindowRunner.h"
#include "engine/render/Painter.h"

namespace app {

ReplayWatcher::ReplayWatcher(const Options& options) : options_(options) {
  // Comes first because the replay is read from the session it creates.
  restart();
  const ReplayFile& replay = *session_->replay();
  // The last checkpoint sets the end of the bar and of seeking; without checkpoints both stay at
  // 0.
  lastSecond_ = replay.checkpoints.empty() ? 0 : replay.checkpoints.back().second;
  renderer_.addOverlay([this](engine::Painter& painter) { drawBar(painter); });
}

ReplayWatcher::~ReplayWatcher() {
  // The player refers to the session's scene and replay, so it goes first.
  player_.reset();
  session_.reset();
}

void ReplayWatcher::restart() {
  player_.reset();
  session_.reset();  // one game at a time: the game manager is process-wide
  session_ = std::make_unique<GameSession>(options_);
  player_ = std::make_unique<ReplayPlayer>(session_->scene(), *session_->replay(), session_->replayingSdk());
  reported_ = false;
}

double ReplayWatcher::secondsShown() const { return session_->scene().time().time(); }

// At 37.4 s, the left arrow asks for 32.4, which restarts and plays from the beginning. Stepping
// ends on the first frame at or past the target, or earlier if the replay finishes or parts from
// its recording.
void ReplayWatcher::seek(double second) {
  second = std::clamp(second, 0.0, static_cast<double>(lastSecond_));
  if (second < secondsShown()) restart();
  while (secondsShown() < second && player_->step()) {
  }
  // Time owed from before the jump would otherwise play on past the target.
  owed_ = 0;
  std::printf("tugshot: replay at %.1f s of %d s\n", secondsShown(), lastSecond_);
}

// A click on the bar maps x to a second: 400 in a window 800 wide, with 60 s recorded, seeks to
// 30.
void ReplayWatcher::frame(float realSeconds) {
  controls_.beginFrame();
  if (controls_.keyPressed("space")) paused_ = !paused_;
  if (controls_.keyPressed("left")) seek(secondsShown() - 5);
  if (controls_.keyPressed("right")) seek(secondsShown() + 5);
  if (controls_.keyPressed("down")) seek(secondsShown() - 1);
  if (controls_.keyPressed("up")) seek(secondsShown() + 1);
  if (controls_.keyPressed("home")) seek(0);
  // The bar is the bottom twentieth of the window (pointer y from the bottom).
  if (controls_.pointerPressed() && controls_.pointerPosition().y < controls_.screenHeight() / 20.0f)
    seek(controls_.pointerPosition().x / std::max(1, controls_.screenWidth()) * lastSecond_);

  if (!paused_) {
    // With frames of 1/60 s, a stall of 2 s plays about 15 of them, not 120. The remainder below
    // one frame length carries over to the next window frame.
    owed_ = std::min(owed_ + realSeconds, 0.25);  // a stall does not race to catch up
    while (owed_ >= player_->nextFrameTime() && !player_->finished()) {
      // Paid before the step, since afterwards nextFrameTime() speaks of the following frame.
      owed_ -= player_->nextFrameTime();
      if (!player_->step()) break;
    }
  }
  // Also catches a desync met while seeking. restart() clears reported_, so playing through it
  // again prints it again.
  if (player_->desync() && !reported_) {
    std::fprintf(stderr, "tugshot: %s: %s\n", options_.replay.c_str(), player_->desync()->c_str());
    reported_ = true;
    paused_ = true;
  }
}

void ReplayWatcher::drawBar(engine::Painter& painter) {
  const float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
  // The painter's y runs down from the top, unlike the pointer's.
  const float barH = h / 20.0f, y = h - barH;
  const float done = lastSecond_ > 0 ? std::clamp(static_cast<float>(secondsShown() / lastSecond_), 0.0f, 1.0f) : 1.0f;
  auto rect = [&painter](engine::Rect r, engine::Color c) {
    const engine::Vertex v[4] = {{{r.x, r.y}, c}, {{r.x + r.w, r.y}, c}, {{r.x + r.w, r.y + r.h}, c}, {{r.x, r.y + r.h}, c}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    painter.drawGeometry(v, indices, nullptr);
  };
  rect({0, y, w, barH}, {0.05f, 0.06f, 0.12f, 0.8f});
  rect({0, y + barH * 0.8f, w * done, barH * 0.2f}, {1.0f, 0.78f, 0.2f, 1});
  char label[96];
  std::snprintf(label, sizeof label, "%s %d / %d s", paused_ ? "||" : ">", static_cast<int>(secondsShown()), lastSecond_);
  painter.drawText(label, barH * 0.45f, {1, 1, 1, 1}, {barH * 0.3f, y, w, barH * 0.8f}, engine::TextAlign::Left);
  painter.drawText("space pause   < > 5 s   click to seek", barH * 0.32f, {0.8f, 0.85f, 1, 1},
                   {0, y, w - barH * 0.3f, barH * 0.8f}, engine::TextAlign::Right);
}

int ReplayWatcher::run() {
  WindowSettings window;
  window.title = "tugshot replay";
  window.runFrame = [this](float dt) { frame(dt); };
  // Looked up on each call because seeking back replaces the session.
  window.shownScene = [this]() -> engine::Scene& { return session_->scene(); };
  window.controls = &controls_;
  window.screenshotPath = options_.screenshot;
  if (options_.screenshotAt) window.screenshotAt = *options_.screenshotAt;
  return runWindow(session_->stage(), renderer_, window);
}

}  // namespace app
