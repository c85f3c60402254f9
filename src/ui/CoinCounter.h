#pragma once
// The coin counter's show of a payment: coins fly from where they were won to the counter's
// coin, which pops as each lands, while the number counts up to the player's coins. The coins
// themselves are already paid and saved when the flight starts; this only tells the eye. A
// spend (a purchase) shows at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class CoinCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> counterText;
  // The counter's coin, where flying coins land.
  engine::Ref<engine::RectTransform> coinIcon;
  // The flying coins' layer: a rectangle over the whole canvas whose children with an Image
  // are the coins (their count bounds the coins of one payment).
  engine::Ref<engine::RectTransform> flyingCoins;
  float flightSeconds = 0.65f;
  float staggerSeconds = 0.05f;
  // Coins per payment: one for every this many coins won, between 3 and the pool's size.
  int coinsPer = 10;

  void describe(engine::Fields& f) override;
  void update() override;

  void Initialisation();
  // `before` coins were shown before a payment that brought the player to their coins now;
  // coins fly from `from` (a canvas point) and the number counts up. A drop shows at once.
  void Pay(engine::Vec2 from, int before);
  // The same from the middle of an element (a win's gain, say).
  void PayFrom(const engine::RectTransform& from, int before);
  // The same from the middle of the screen.
  void PayFromCentre(int before);
  // Ends a flight at once, the counter showing the player's coins.
  void Finish();

  bool flying() const { return landed_ < static_cast<int>(flights_.size()); }
  // The number the counter shows now.
  int shown() const { return shown_; }
  static engine::Vec2 centreOf(const engine::RectTransform& rect);

 private:
  struct Flight {
    engine::Ref<engine::Image> coin;
    engine::Vec2 from, bend;
    float age;  // negative while it waits its turn
  };
  void setShown(int value);
  // One coin has reached the counter: its coin pops (and the coin tick's sound belongs here).
  void CoinLanded();
  void place(Flight& f, engine::Vec2 to);

  std::vector<engine::Ref<engine::Image>> pool_;
  std::vector<Flight> flights_;
  int landed_ = 0;
  int start_ = 0;
  int shown_ = 0;
  float pop_ = 0;
};
