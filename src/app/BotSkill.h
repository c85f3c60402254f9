#pragma once
// How well the bot plays: the figures that make it a novice, a casual player or an expert.
// The novice and casual figures follow what a person does with one thumb on a phone held
// upright (docs/balance.md gives the reasons); the expert is the bot at its quickest and surest.
#include <optional>
#include <string>
#include <vector>

struct BotSkill {
  std::string name = "expert";
  // Seconds the finger rests after a release before the next drag may start.
  float pauseMin = 0.25f, pauseMax = 0.9f;
  // Seconds between the cannon being ready again (a refill) and the next drag starting.
  float reactionMin = 0, reactionMax = 0;
  // Seconds a drag takes, from touch to release.
  float dragMin = 0.18f, dragMax = 0.18f;
  // Standard deviation of the aim error, in degrees.
  float aimNoiseDegrees = 0;
  // Chance that a shot goes for a gate when the side shows one.
  float gateChance = 0.8f;
  // Without a gate: aim at the bar (true) or anywhere in the cannon's range (false).
  bool seeksBar = true;
  bool buysUpgrades = true;
  // Whether it takes the rewarded offers the game makes (AutoPlayer::offers()); without, it
  // skips every one of them.
  bool takesOffers = false;

  // The skill of that name ("novice", "casual", "expert"), or none.
  static std::optional<BotSkill> named(const std::string& name);
  static const std::vector<std::string>& names();
};
