/*
 * Turns a match record into one line of JSON and back. The key names in toJson and fromJson have
 * to stay in step, since nothing else ties them together.
 */
#include "app/MatchRecord.h"

#include <nlohmann/json.hpp>

nlohmann::json MatchRecord::toJson() const {
  return {{"seed", seed},
          {"cohort", cohort},
          {"skill", skill},
          {"match", match},
          {"level", level},
          {"ratingBefore", ratingBefore},
          {"ratingAfter", ratingAfter},
          {"won", won},
          {"seconds", seconds},
          {"shots", shots},
          {"peakBalls", {{"player", peakBallsPlayer}, {"ia", peakBallsIA}}},
          {"bestTier", bestTier},
          {"coins", coins},
          {"lastChance", lastChance},
          {"timedOut", timedOut}};
}

// dump() without an indent puts no line breaks in, and it escapes those inside strings, so the
// result is one line.
std::string MatchRecord::toLine() const { return toJson().dump(); }

MatchRecord MatchRecord::fromJson(const nlohmann::json& j) {
  MatchRecord r;
  r.seed = j.at("seed").get<std::uint64_t>();
  r.cohort = j.at("cohort").get<std::string>();
  r.skill = j.at("skill").get<std::string>();
  // value() falls back to 0 when the key is missing, while at() throws. A line without match,
  // lastChance or timedOut therefore still loads.
  r.match = j.value("match", 0);
  r.level = j.at("level").get<int>();
  r.ratingBefore = j.at("ratingBefore").get<int>();
  r.ratingAfter = j.at("ratingAfter").get<int>();
  r.won = j.at("won").get<bool>();
  r.seconds = j.at("seconds").get<double>();
  r.shots = j.at("shots").get<int>();
  r.peakBallsPlayer = j.at("peakBalls").at("player").get<int>();
  r.peakBallsIA = j.at("peakBalls").at("ia").get<int>();
  r.bestTier = j.at("bestTier").get<int>();
  r.coins = j.at("coins").get<int>();
  r.lastChance = j.value("lastChance", false);
  r.timedOut = j.value("timedOut", false);
  return r;
}

MatchRecord MatchRecord::fromLine(const std::string& line) { return fromJson(nlohmann::json::parse(line)); }
