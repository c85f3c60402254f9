#pragma once
// The bot's hands in the foreground scene, where the game's bot cannot reach while the game is
// paused: it watches rewarded videos to the end (and now and then closes one early, answering
// the question by losing the reward), closes interstitials and the promo card when it can,
// answers the consent banner, closes the consent settings and resumes from the pause screen.
// It taps through the foreground's pointer, like a player.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

class AdvertViews;
class ConsentViews;
class PauseScreen;
namespace engine {
class Button;
}

class OverlayBot : public engine::Component {
 public:
  explicit OverlayBot(std::uint32_t seed = 1) : random_(seed) {}

  void start() override;
  void update() override;

  int videosClosedEarly() const { return closedEarly_; }

 private:
  void tap(const engine::Button& button);

  engine::Random random_;
  engine::Ref<AdvertViews> adverts_;
  engine::Ref<ConsentViews> consent_;
  engine::Ref<PauseScreen> pause_;
  float wait_ = 0;
  bool sawAdvert_ = false;
  std::optional<float> closeEarlyAt_;  // seconds into the current video at which to give up
  std::optional<engine::Vec2> releaseAt_;
  int closedEarly_ = 0;
};
