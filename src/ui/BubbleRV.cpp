/*
 * Moves a bubble across the screen and turns a tap on it into a request for a rewarded video. Two
 * motions share the node's position: update derives x from the timer, while tweens chained by
 * Bubbling change y, so update writes back the y it has just read. showAvailability follows
 * whether a video is ready, and a tap counts only while the bubble is on offer. The node is
 * destroyed when the tap's sequence finishes or the crossing ends, whichever comes first.
 */
#include "ui/BubbleRV.h"

#include "arena/Level.h"
#include "arena/LevelManager.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Graphic.h"
#include "game/GameManager.h"
#include "game/PrefAndConst.h"
#include "monetisation/KelpraManager.h"

namespace {
// The bubble flies in front of the arena, between it and the camera.
constexpr float kDepth = -2;
// Used both for the game's firstClickTimer and for the wait before the video request, so a change
// moves both.
constexpr float kTapDelay = 0.25f;
}  // namespace

void BubbleRV::describe(engine::Fields& f) {
  f.field("timeToCrossScreen", timeToCrossScreen);
  f.field("xSize", xSize);
  f.field("minTimeBubling", minTimeBubling);
  f.field("maxTimeBubling", maxTimeBubling);
  f.field("minHeighBubling", minHeighBubling);
  f.field("maxHeighBubling", maxHeighBubling);
  f.field("timer", timer);
  f.check("timeToCrossScreen", timeToCrossScreen > 0, "must be above 0");
  f.check("maxTimeBubling", minTimeBubling <= maxTimeBubling, "must not be below minTimeBubling");
  f.check("maxHeighBubling", minHeighBubling <= maxHeighBubling, "must not be below minHeighBubling");
  f.check("", [this] { return node().childCount() > 0; }, "needs its body as child 0");
}

void BubbleRV::Initialisation() {
  node().setPosition({xSize, 0, kDepth});
  showAvailability(KelpraManager::sdk().IsRewardedVideoAvailable());
  Bubbling();
}

bool BubbleRV::offered() const { return !tapped_ && !dimmed_; }

void BubbleRV::showAvailability(bool available) {
  // Leaves when the look already fits. Without this, a second dimming would save the grey colours
  // as the originals.
  if (dimmed_ == !available) return;
  dimmed_ = !available;
  if (dimmed_) {
    std::vector<engine::Graphic*> parts;
    node().getComponentsInChildren(parts);
    colours_.clear();
    for (engine::Graphic* g : parts) {
      const engine::Color c = g->color();
      colours_.emplace_back(engine::Ref<engine::Graphic>(g), c);
      // Mostly grey and see-through: there, but plainly not on offer.
      const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      // Goes 85% of the way to grey: pure red has grey 0.3, so its red drops from 1 to 0.405 and
      // its green rises from 0 to 0.255.
      const auto toGrey = [grey](float v) { return v + (grey - v) * 0.85f; };
      g->setColor({toGrey(c.r), toGrey(c.g), toGrey(c.b), c.a * 0.45f});
    }
    return;
  }
  // A graphic may have disappeared since it was dimmed, so each reference is tested before its
  // colour is restored.
  for (auto& [g, c] : colours_)
    if (g) g->setColor(c);
  colours_.clear();
}

void BubbleRV::Bubbling() {
  engine::Random& random = engine::Random::shared();
  const float height = random.range(minHeighBubling, maxHeighBubling);
  const float time = random.range(minTimeBubling, maxTimeBubling);
  // Each completion starts the next leg with a new height and duration; the chain has no end
  // condition of its own.
  scene().system<engine::TweenManager>().moveY(node(), height, time).onComplete([this] { Bubbling(); });
}

void BubbleRV::update() {
  if (!tapped_) showAvailability(KelpraManager::sdk().IsRewardedVideoAvailable());
  timer += scene().time().deltaTime();
  const engine::Vec3 p = node().position();
  // Runs linearly from xSize to -xSize: with xSize 6 and 10 seconds, x is 6 at 0, 0 at 5 and -6 at
  // 10.
  node().setPosition({xSize + xSize * (timer / (-0.5f * timeToCrossScreen)), p.y, p.z});
  if (timer >= timeToCrossScreen) {
    stopAllSequences();  // a tap's pending request goes with the bubble
    DestroyBubble();
  }
}

void BubbleRV::DestroyBubble() { scene().destroy(node()); }

void BubbleRV::onPointerDown(const engine::PointerEvent&) {
  // Its body is gone after the first tap: later taps reach nothing. Without a video it stays.
  if (!offered()) return;
  tapped_ = true;
  startSequence(OnButtonClicked());
}

engine::Sequence BubbleRV::OnButtonClicked() {
  GameManager& game = *GameManager::instance;
  game.bubbleGameobject.reset();
  if (Level* level = game.levelManager->actualLevel.get()) {
    const engine::Vec3 here = node().position();
    if (engine::Node* fx = game.prefScript->bubbleExplosionFx.instantiate(level->node())) fx->setPosition(here);
  }
  // Only the body is hidden, since the node must outlive the wait for the request to be made.
  node().child(0)->setActive(false);
  // The tap must not also fire the cannon.
  game.firstClickTimer = kTapDelay;
  co_await engine::wait(kTapDelay);
  KelpraManager::RewardedVideo(RewardedType::MassiveMultiplier);
  DestroyBubble();
}
