/*
 * Builds the bot's skill presets: named() starts from the struct's defaults, which are the
 * expert's figures, and overrides only what differs for the others.
 */
#include "app/BotSkill.h"

std::optional<BotSkill> BotSkill::named(const std::string& name) {
  BotSkill s;
  s.name = name;
  if (name == "expert") return s;
  // Casual keeps the defaults for aiming at the bar and buying upgrades.
  if (name == "casual") {
    s.pauseMin = 0.4f, s.pauseMax = 1.2f;
    s.reactionMin = 0.3f, s.reactionMax = 0.6f;
    s.dragMin = 0.3f, s.dragMax = 0.5f;
    s.aimNoiseDegrees = 4;
    s.gateChance = 0.6f;
    s.takesOffers = true;
    return s;
  }
  if (name == "novice") {
    s.pauseMin = 0.8f, s.pauseMax = 2.0f;
    s.reactionMin = 0.5f, s.reactionMax = 1.0f;
    s.dragMin = 0.5f, s.dragMax = 0.8f;
    s.aimNoiseDegrees = 8;
    s.gateChance = 0.3f;
    s.seeksBar = false;
    s.buysUpgrades = false;
    return s;
  }
  // An unknown name yields no skill, not the expert.
  return std::nullopt;
}

const std::vector<std::string>& BotSkill::names() {
  static const std::vector<std::string> all{"novice", "casual", "expert"};
  return all;
}
