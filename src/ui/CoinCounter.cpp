/*
 * Runs a payment as a set of Flight records, one per coin borrowed from pool_. Pay ends any
 * earlier show, then sets up the flights; update ages them, moves them through place and derives
 * the number from how many have landed. Initialisation has to run first, since with an empty pool_
 * Pay only shows the final number. GameManager's monay is read here and never written.
 */
#include "ui/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/SoundManager.h"

void CoinCounter::describe(engine::Fields& f) {
  f.ref("counterText", counterText);
  f.ref("coinIcon", coinIcon);
  f.ref("flyingCoins", flyingCoins);
  f.field("flightSeconds", flightSeconds);
  f.field("staggerSeconds", staggerSeconds);
  f.field("coinsPer", coinsPer);
  f.check("counterText", static_cast<bool>(counterText), "needs the counter's number");
  f.check("flightSeconds", flightSeconds > 0, "must be greater than 0");
  f.check("staggerSeconds", staggerSeconds >= 0, "must be >= 0");
  f.check("coinsPer", coinsPer > 0, "must be greater than 0");
}

engine::Vec2 CoinCounter::centreOf(const engine::RectTransform& rect) {
  const auto c = rect.canvasCorners();
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

void CoinCounter::Initialisation() {
  // Emptied first so that a second Initialisation does not list the same coins twice.
  pool_.clear();
  if (flyingCoins)
    for (const auto& child : flyingCoins->node().children())
      if (auto* image = child->getComponent<engine::Image>()) {
        pool_.emplace_back(image);
        child->setActive(false);
      }
  Finish();
}

void CoinCounter::setShown(int value) {
  shown_ = value;
  counterText->setText(std::to_string(value));
}

void CoinCounter::Finish() {
  for (Flight& f : flights_)
    if (f.coin) f.coin->node().setActive(false);
  // Clearing both the flights and landed_ makes flying() false; a leftover landed_ would count
  // toward the next payment.
  flights_.clear();
  landed_ = 0;
  pop_ = 0;
  if (coinIcon) coinIcon->node().setLocalScale({1, 1, 1});
  if (GameManager::instance) setShown(GameManager::instance->monay);
}

void CoinCounter::Pay(engine::Vec2 from, int before) {
  const int now = GameManager::instance->monay;
  // A flight already under way goes on from the number it shows.
  if (flying()) before = std::min(before, shown_);
  // Must come after the lines above: Finish clears the flights and sets shown_ to the new balance,
  // so the number reached in mid-flight would be lost.
  Finish();
  // Finish has already put the balance on show, so leaving here still ends with the right number.
  if (now <= before || pool_.empty() || !coinIcon || !flyingCoins) return;
  // With a pool of 8 and coinsPer 10, a gain of 50 sends 5 coins, a gain of 12 is raised to 3 and
  // a gain of 200 is cut to 8.
  const int count = std::clamp((now - before) / coinsPer, 3, static_cast<int>(pool_.size()));
  start_ = before;
  setShown(before);
  const engine::Vec2 to = centreOf(*coinIcon);
  for (int i = 0; i < count; ++i) {
    // A fixed fan of starts and bends (no random source): each coin leaves a little apart from
    // the others and curves its own way to the counter.
    const float a = static_cast<float>(i) * 2.39996f;  // the golden angle spreads them evenly
    const float r = 30.0f + 14.0f * static_cast<float>(i % 4);
    const engine::Vec2 start = from + engine::Vec2(std::cos(a), std::sin(a)) * r;
    const engine::Vec2 mid = (start + to) * 0.5f;
    // The unit vector at right angles to the path. Within one unit of the counter the direction is
    // too short to normalise dependably, so the coin flies without a bend.
    const engine::Vec2 across = glm::length(to - start) > 1 ? glm::normalize(engine::Vec2(-(to - start).y, (to - start).x)) : engine::Vec2(0, 0);
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (120.0f + 25.0f * static_cast<float>(i % 3));
    // The negative age is the coin's delay: at a stagger of 0.05, coin 3 starts at -0.15, leaves
    // after 0.15 s and lands 0.65 s later.
    Flight f{pool_[i], start, mid + across * side, -staggerSeconds * static_cast<float>(i)};
    f.coin->node().setActive(true);
    place(f, to);
    flights_.push_back(f);
  }
}

void CoinCounter::PayFrom(const engine::RectTransform& from, int before) { Pay(centreOf(from), before); }

void CoinCounter::PayFromCentre(int before) {
  Pay(flyingCoins ? centreOf(*flyingCoins) : engine::Vec2(540, 960), before);
}

void CoinCounter::place(Flight& f, engine::Vec2 to) {
  if (!f.coin) return;
  engine::RectTransform* rect = f.coin->node().getComponent<engine::RectTransform>();
  if (!rect) return;
  // Waiting coins sit at their start, popped out; flying ones speed up toward the counter.
  const float t = std::clamp(f.age / flightSeconds, 0.0f, 1.0f);
  const float u = t * t;
  // A quadratic Bezier curve from start to counter, pulled toward bend. Halfway through the flight
  // t is 0.5 and u 0.25, so the weights are 0.5625, 0.375 and 0.0625.
  const engine::Vec2 p = (1 - u) * (1 - u) * f.from + 2 * (1 - u) * u * f.bend + u * u * to;
  // Flight points are in canvas coordinates; taking off the layer's first corner makes them
  // relative to the layer.
  const engine::Vec2 origin = flyingCoins->canvasCorners()[0];
  rect->setAnchoredPosition(p - origin);
  // A waiting coin grows from 0.3 to full size over its last 0.175 s (0.6 at age -0.1); a flying
  // one shrinks to 0.65 by landing.
  const float s = f.age < 0 ? std::max(0.3f, 1 + f.age * 4) : 1.0f - 0.35f * t;
  f.coin->node().setLocalScale({s, s, 1});
}

void CoinCounter::CoinLanded() {
  pop_ = 1;
  if (SoundManager* sound = GameManager::instance ? GameManager::instance->soundScript.get() : nullptr)
    sound->PlayCoinSound();
}

void CoinCounter::update() {
  if (!coinIcon) return;
  // Unscaled time keeps the coins moving while game time is slowed or stopped.
  const float dt = scene().time().unscaledDeltaTime();
  pop_ = std::max(0.0f, pop_ - dt * 5);
  const float s = 1 + 0.35f * pop_;
  coinIcon->node().setLocalScale({s, s, 1});
  if (flights_.empty()) return;
  const engine::Vec2 to = centreOf(*coinIcon);
  const int now = GameManager::instance->monay;
  for (Flight& f : flights_) {
    // Landed coins stay in the list until the last one is in, which keeps the total fixed;
    // skipping them here stops a second count.
    if (f.age >= flightSeconds) continue;
    f.age += dt;
    place(f, to);
    if (f.age >= flightSeconds) {
      f.coin->node().setActive(false);
      ++landed_;
      CoinLanded();
    }
  }
  const int total = static_cast<int>(flights_.size());
  // From 100 to 150 with 2 of 5 coins landed, this shows 120. The product is widened to avoid
  // overflow, and the last landing gives exactly the balance whatever was rounded off before.
  setShown(start_ + static_cast<int>(static_cast<long long>(now - start_) * landed_ / total));
  if (landed_ == total) {
    flights_.clear();
    landed_ = 0;
  }
}
