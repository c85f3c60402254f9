/*
 * Takes a snapshot of the running game as a list of named text values and words the first mismatch
 * between two such lists. capture reads the clock, then goes from the game manager to the arena,
 * its two shooters and their balls. difference pairs the fields by name, so the names used in
 * capture are also what it matches on for its special wordings.
 */
#include "app/StateHash.h"

#include "app/Fnv1a.h"
#include "arena/LevelManager.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "shooters/Ball.h"
#include "shooters/Player.h"

namespace app {

namespace {

// Live balls in a fixed order: each shooter's container, children in creation order.
void addBalls(const Player* player, Fnv1a& hash, int& count) {
  if (!player || !player->ballContainer) return;
  for (const auto& child : player->ballContainer->children()) {
    const Ball* ball = child->getComponent<Ball>();
    // Inactive balls enter neither the hash nor the count.
    if (!ball || !child->activeInHierarchy()) continue;
    const engine::Vec3 p = child->position();
    hash.addValue(p.x);
    hash.addValue(p.y);
    hash.addValue(ball->direction.x);
    hash.addValue(ball->direction.y);
    ++count;
  }
}

}  // namespace

ReplayCheckpoint StateHash::capture(engine::Scene& scene, int second) {
  ReplayCheckpoint c;
  c.second = second;
  c.frame = scene.time().frameCount();
  auto add = [&c](const char* name, std::string value) { c.fields.emplace_back(name, std::move(value)); };
  add("time scale", ReplayFile::number(scene.time().timeScale()));
  const GameManager* gm = GameManager::instance.get();
  // Without a game manager the snapshot holds the time scale alone; compared with a full recording
  // at level 3, that reads "level 3 vs (none)".
  if (!gm) return c;
  add("level", std::to_string(gm->level));
  add("coins", std::to_string(gm->monay));
  add("rating", std::to_string(gm->elo));
  add("player name", gm->playerName);
  const LevelManager* arena = gm->levelManager.get();
  const Player* human = arena ? arena->playerScript.get() : nullptr;
  const Player* ai = arena ? arena->iaScript.get() : nullptr;
  // "-" marks a missing shooter, which stays distinct from one with "0" left.
  add("human ammunition", human ? std::to_string(human->ballNumber) : "-");
  add("AI ammunition", ai ? std::to_string(ai->ballNumber) : "-");
  Fnv1a balls;
  int count = 0;
  // The hash depends on order, so the human's balls must go in first every time.
  addBalls(human, balls, count);
  addBalls(ai, balls, count);
  add("ball count", std::to_string(count));
  add("balls", Fnv1a::hex(balls.value()));
  const engine::Collider2D* bar = arena ? arena->centralBar.get() : nullptr;
  add("bar y", bar ? ReplayFile::number(bar->node().position().y) : "-");
  return c;
}

std::optional<std::string> StateHash::difference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& replayed) {
  // Fields are checked in the order capture added them, so a changed ball count is reported before
  // the changed hash that comes with it.
  for (const auto& [name, value] : recorded.fields) {
    std::string now = "(none)";
    for (const auto& [otherName, otherValue] : replayed.fields)
      if (otherName == name) now = otherValue;
    if (now == value) continue;
    if (name == "player name") return name + " \"" + value + "\" vs \"" + now + "\"";
    if (name == "balls") return "ball positions or headings (hash " + value + " vs " + now + ")";
    return name + " " + value + " vs " + now;
  }
  return std::nullopt;
}

}  // namespace app
