#pragma once
// A bot that plays the human's side the way a person would, through the same pointer input:
// it taps to start a match, drags to turn the cannon toward a gate or the central bar, lets go
// to fire, buys a bigger volley on the main screen whenever it can afford one, and taps its way
// through the end-of-match screens (the win screen's continue, the lose screen's restart) to the
// next match. When its skill takes offers it takes the rewarded ones a player would (offers()):
// the upgrade by video when the coins are short, continuous fire, the win screen's multiplier
// game, the bubble and the last-chance freeze; the adverts they open are watched by OverlayBot in
// the foreground, as this one is paused with the game. Its skill sets how quick and how sure it
// is (BotSkill).
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/BotSkill.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "monetisation/RewardedType.h"

namespace engine {
class Button;
class Node;
class Scene;
}  // namespace engine
class GameManager;

class AutoPlayer : public engine::Component {
 public:
  // A rewarded offer: what it earns, whether it can be taken now (on screen, with a video
  // ready), the screen point (pixels, origin bottom-left) a tap takes it at, and whether a
  // player would take it now.
  struct Offer {
    RewardedType type;
    bool open;
    engine::Vec2 at;
    bool wanted;
  };

  explicit AutoPlayer(std::uint32_t seed = 1, BotSkill skill = {}) : random_(seed), skill_(std::move(skill)) {}

  void update() override;

  // Shots fired, matches started, won and lost and ball levels bought so far, for reports.
  int shots() const { return shots_; }
  int matchesStarted() const { return matches_; }
  int matchesWon() const { return won_; }
  int matchesLost() const { return lost_; }
  int upgradesBought() const { return upgrades_; }
  int offersTaken() const { return offersTaken_; }

  // Every rewarded offer the bot knows, in the order it considers them; a new offer is one line.
  // A skill that takes no offers considers none of them.
  std::vector<Offer> offers(const GameManager& game) const;
  // The screen point (pixels, origin bottom-left) at the centre of a UI node of `scene`.
  static engine::Vec2 screenPointOf(engine::Scene& scene, const engine::Node& node);
  const BotSkill& skill() const { return skill_; }

 private:
  enum class Phase { Idle, Holding, Thinking };

  bool takeOffer(const GameManager& game);
  Offer buttonOffer(RewardedType type, const engine::Button* button, bool wanted) const;
  Offer bubbleOffer(const GameManager& game) const;
  // Leaves the win screen by its continue or exit button, whichever shows.
  void leaveWinScreen(const GameManager& game);
  void startShot();
  void holdShot();
  // Where the cannon should point: a gate on the human's side, or a spot on the bar.
  engine::Vec3 pickTarget();
  void tapUi(const engine::Node& node);
  void tap(engine::Vec2 pixel);
  // A draw from [min, max]; no draw when the range is a single value.
  float draw(float min, float max);
  // A normally distributed aim error in degrees, of the skill's spread.
  float aimError();

  engine::Random random_;
  BotSkill skill_;
  Phase phase_ = Phase::Idle;
  float wait_ = 0.5f;  // seconds before the next action
  int frames_ = 0;     // frames of the current drag still to go
  engine::Vec2 pointer_{0, 0};
  engine::Vec2 dragStep_{0, 0};
  std::optional<engine::Vec2> releaseAt_;  // a tap's release, fed on the next frame
  int shots_ = 0;
  int matches_ = 0;
  int won_ = 0;
  int lost_ = 0;
  int upgrades_ = 0;
  int offersTaken_ = 0;
  int offerVisit_ = -1;  // the main-screen visit (matches started) whose offer was taken
  bool wasPlaying_ = false;
  bool wasReady_ = false;
};
