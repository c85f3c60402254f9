/*
 * Poses a hand and its ring from one running age, and keeps the stored count of fired volleys that
 * decides whether the hint starts at all. Initialisation loads that count, so it has to run before
 * MatchStarting compares it. Showing and hiding switch the component's own node, and shown reads
 * the same switch.
 */
#include "ui/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"

namespace {

float smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void TutorialHand::describe(engine::Fields& f) {
  f.ref("hand", hand);
  f.ref("ring", ring);
  f.field("volleysToLearn", volleysToLearn);
  f.field("loopSeconds", loopSeconds);
  f.field("dragDistance", dragDistance);
  f.check("hand", static_cast<bool>(hand), "needs the hand's picture");
  f.check("volleysToLearn", volleysToLearn >= 0, "must be >= 0");
  f.check("loopSeconds", loopSeconds > 0, "must be greater than 0");
}

void TutorialHand::Initialisation() {
  fired_ = std::max(0, scene().store().getInt(kStoreKey, 0));
  Hide();
}

bool TutorialHand::shown() const { return node().activeSelf(); }

void TutorialHand::MatchStarting() {
  if (fired_ >= volleysToLearn) return;
  age_ = 0;
  node().setActive(true);
  // Poses the hand for the restarted loop at once, so it does not appear where the last match left
  // it.
  update();
}

void TutorialHand::PlayerAiming() { Hide(); }

void TutorialHand::PlayerShot() {
  Hide();
  // The count stops at volleysToLearn, so later shots no longer write to the store.
  if (fired_ >= volleysToLearn) return;
  ++fired_;
  scene().store().setInt(kStoreKey, fired_);
}

void TutorialHand::Hide() { node().setActive(false); }

void TutorialHand::update() {
  if (!hand) return;
  // Unscaled time keeps the hint moving while the game's time is slowed or stopped.
  age_ += scene().time().unscaledDeltaTime();
  const bool tap = GameManager::instance && GameManager::instance->tapAiming;
  // One loop: the hand comes in (0-12%), presses (12-20%), drags left then right (20-70%) or
  // stays put for a tap, lifts (70-78%) and rests faded (78-100%).
  const float t = std::fmod(age_, loopSeconds) / loopSeconds;
  float x = 0, press = 0, alpha = 1;
  if (t < 0.12f) {
    alpha = smooth(t / 0.12f);
  } else if (t < 0.2f) {
    press = smooth((t - 0.12f) / 0.08f);
  } else if (t < 0.7f) {
    press = 1;
    if (!tap) {
      // At t = 0.325, u is 0.25 and x is -dragDistance; at t = 0.575 it is +dragDistance.
      const float u = (t - 0.2f) / 0.5f;  // 0 → -1 → +1 → 0 along a sine, as a finger sweeps
      x = -dragDistance * std::sin(u * 2 * 3.14159265f);
    }
  } else if (t < 0.78f) {
    press = 1 - smooth((t - 0.7f) / 0.08f);
  } else {
    // Faded out by t = 0.88; smooth clamps, so alpha then stays 0 until the loop restarts.
    alpha = 1 - smooth((t - 0.78f) / 0.1f);
  }
  hand->setAnchoredPosition({x, -18 * press});
  const float s = 1 - 0.12f * press;
  hand->node().setLocalScale({s, s, 1});
  if (auto* picture = hand->node().getComponent<engine::Image>()) picture->setAlpha(alpha);
  if (ring) {
    // The ring sits under the fingertip while pressed and spreads out as it lifts.
    const float lift = t >= 0.7f && t < 0.9f ? (t - 0.7f) / 0.2f : 0;
    // Press wins over lift, so the spread shows only once press is 0: at t = 0.8, lift is 0.5 and
    // the scale 1.6.
    const float r = press > 0 ? 0.7f + 0.3f * press : 1 + 1.2f * lift;
    if (auto* rect = ring->node().getComponent<engine::RectTransform>()) rect->setAnchoredPosition({x, 0});
    ring->node().setLocalScale({r, r, 1});
    ring->setAlpha(press > 0 ? 0.55f * press * alpha : 0.55f * (1 - lift) * (lift > 0 ? 1.0f : 0.0f));
  }
}
