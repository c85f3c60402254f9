/*
 * Loads the designer's numbers, templates and tables and turns bad data into check messages, then
 * offers small helpers built on them. The constructor fills the name list and describe() binds
 * each field by name and tests the values. The helpers lean on those tests: GetRandomIdentity()
 * indexes the names and flags without looking at their size again. The helpers are const and keep
 * no state of their own, but the random ones draw from the shared generator, so each call moves
 * its sequence on.
 */
#include "game/PrefAndConst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/FlagCatalog.h"
#include "shooters/Player.h"

// Starts from a copy of the built-in names, so the list is already filled when describe() binds
// it, and changing it on one component leaves the shared static list as it was.
PrefAndConst::PrefAndConst() : allPlayerNames(builtInNames()) {}

// Binds each member to its data key, then checks the values. The key strings are what the data is
// matched by, so their odd spellings have to stay in step with it. Many numbers start at 0, which
// several checks reject (TimeAddedSpeed, defaulFixedDeltaTime, both masks), so a usable component
// needs real values from its data.
void PrefAndConst::describe(engine::Fields& f) {
  f.asset("hapticS", hapticS);
  f.templ("ballPrefab", ballPrefab);
  f.templ("bubbleRVPrefab", bubbleRVPrefab);
  f.templ("elementFlagPrefab", elementFlagPrefab);
  f.field("wallLayer", wallLayer);
  f.field("multiLayer", multiLayer);
  f.list("mutiplicatorsData", mutiplicatorsData);
  f.templ("multiFx", multiFx);
  f.templ("bubbleExplosionFx", bubbleExplosionFx);
  f.templ("mysteryRevelationFx", mysteryRevelationFx);
  f.field("anglePerBall", anglePerBall);
  f.field("addedSpeedToBall", addedSpeedToBall);
  f.field("TimeAddedSpeed", TimeAddedSpeed);
  f.field("ballDecal", ballDecal);
  f.field("securityTime", securityTime);
  f.field("defaulFixedDeltaTime", defaulFixedDeltaTime);
  f.field("priceBall", priceBall);
  f.field("winGains", winGains);
  f.field("baseBalls", baseBalls);
  f.field("maxBallsPerPlayer", maxBallsPerPlayer);
  f.field("baseRateFire", baseRateFire);
  f.field("rateFirePerLevel", rateFirePerLevel);
  f.field("maxBallsIA", maxBallsIA);
  f.field("addBallEveryLevelIA", addBallEveryLevelIA);
  f.field("directionCheckNumber", directionCheckNumber);
  f.field("baseElo", baseElo);
  f.field("eloGain", eloGain);
  f.field("eloLoss", eloLoss);
  f.field("allPlayerNames", allPlayerNames);
  f.asset("flags", flags);

  // What the rules of the game divide by or index into.
  f.check("TimeAddedSpeed", TimeAddedSpeed != 0, "must not be 0 (it divides the speed bonus)");
  f.check("addBallEveryLevelIA", addBallEveryLevelIA != 0, "must not be 0 (it divides the level)");
  f.check("directionCheckNumber", directionCheckNumber >= 1, "must be at least 1");
  // A step far below a frame would run for ever; far above it, balls skip through gates.
  f.check("defaulFixedDeltaTime", defaulFixedDeltaTime >= 0.001f && defaulFixedDeltaTime <= 0.1f,
          "must be from 0.001 to 0.1 seconds");
  // A mask has one bit per layer: layer 3 alone is 8, layers 0 and 3 together are 9. Bit 31 is the
  // sign bit of an int, so a mask using it would be negative; that is why the layers stop at 30
  // and one test covers both limits.
  f.check("wallLayer", wallLayer > 0, "must be a mask of layers 0 to 30 (above 0)");
  f.check("multiLayer", multiLayer > 0, "must be a mask of layers 0 to 30 (above 0)");
  f.check("priceBall", priceBall >= 0 && priceBall <= 1'000'000, "must be from 0 to 1000000 coins");
  f.check("winGains", winGains >= 0 && winGains <= 1'000'000, "must be from 0 to 1000000 coins");
  // Widened to long long before abs(), because the smallest int has no positive counterpart in int
  // and its absolute value would overflow. The sign is left free for all three ratings.
  f.check("baseElo", std::abs(static_cast<long long>(baseElo)) <= 1'000'000, "must be from -1000000 to 1000000");
  f.check("eloGain", std::abs(static_cast<long long>(eloGain)) <= 1'000'000, "must be from -1000000 to 1000000");
  f.check("eloLoss", std::abs(static_cast<long long>(eloLoss)) <= 1'000'000, "must be from -1000000 to 1000000");
  f.check("mutiplicatorsData", !mutiplicatorsData.empty(), "needs at least one tier");
  // Each side's tier bag is refilled from its weights: a refill must put something in it.
  const auto someWeight = [this](int MultiplicatorPalier::*weight) {
    return std::any_of(mutiplicatorsData.begin(), mutiplicatorsData.end(),
                       [weight](const MultiplicatorPalier& tier) { return tier.*weight > 0; });
  };
  // An empty table passes here because the check above already reports it; otherwise one mistake
  // would give three messages.
  f.check("mutiplicatorsData", [&] { return mutiplicatorsData.empty() || someWeight(&MultiplicatorPalier::weightPlayer); },
          "needs a tier with weightPlayer above 0 (the human's tier bag is refilled from them)");
  f.check("mutiplicatorsData", [&] { return mutiplicatorsData.empty() || someWeight(&MultiplicatorPalier::weightIA); },
          "needs a tier with weightIA above 0 (the AI's tier bag is refilled from them)");
  f.check("hapticS", hapticS.size() >= 2, "needs two sprites: haptics on, haptics off");
  f.check("allPlayerNames", !allPlayerNames.empty(), "must not be empty");
  // The pointer is tested before size() is called, so a missing catalog fails the check instead of
  // being dereferenced. Flags are numbered from 0, so flag 250 exists only from 251 entries up.
  f.check("flags", [this] { return flags && flags->size() > 250; },
          "needs more than 250 flags (a new player starts on flag 250)");
  f.check("bubbleRVPrefab", static_cast<bool>(bubbleRVPrefab), "needs the reward bubble's template");
  f.check("bubbleExplosionFx", static_cast<bool>(bubbleExplosionFx), "needs the bubble's burst template");
  f.check("elementFlagPrefab", static_cast<bool>(elementFlagPrefab), "needs the flag list's row template");
}

// Answers false when the scene has no event system, so callers need no test of their own.
bool PrefAndConst::IsPointerOverUIObject() const {
  const engine::EventSystem* events = engine::EventSystem::of(scene());
  return events && events->isPointerOverUI();
}

// Gives a number from min up to but not including max, and not `except`. The draw stops one short
// of the usual end, so a draw that hits `except` can move up by one and still stay below max. For
// (0, 4, 2) the draw is 0, 1 or 2, and a 2 becomes 3. It needs max to be at least min + 2, or the
// draw has an empty range.
int PrefAndConst::randomIntExcept(int min, int max, int except) const {
  const int r = engine::Random::shared().range(min, max - 1);
  return r == except ? r + 1 : r;
}

// Forward is up (positive y) for the human and down for the AI, so a y pointing the wrong way is
// mirrored while x keeps its side. Components nearer to 0 than 0.25 are then pushed 0.1 further
// out, which keeps shots off the exact axes. For an AI, (0.1, 0.2) becomes (0.2, -0.3). The result
// is not normalised again, so its length can differ from that of `dir`.
engine::Vec3 PrefAndConst::GoOnlyForward(const Player& target, engine::Vec3 dir) const {
  const auto sign = [](float v) { return v >= 0 ? 1.0f : -1.0f; };
  float x = dir.x, y = dir.y;
  if (target.isIA && y > 0) y = -y;
  if (!target.isIA && y < 0) y = -y;
  // Runs after the mirroring, so the push follows the corrected direction. sign() counts 0 as
  // positive, so a zero component is moved as well.
  if (std::abs(y) < 0.25f) y += sign(y) * 0.1f;
  if (std::abs(x) < 0.25f) x += sign(x) * 0.1f;
  return {x, y, dir.z};
}

// Name and flag are drawn independently, so any name can come with any flag. Both lists must be
// non-empty, which the checks in describe() demand. A name listed twice is twice as likely: 2 in
// 199 with the built-in list.
Identity PrefAndConst::GetRandomIdentity() const {
  engine::Random& random = engine::Random::shared();
  const std::string& name = allPlayerNames[random.range(0, static_cast<int>(allPlayerNames.size()))];
  const int flag = random.range(0, flags->size());
  return Identity(name, flags->sprite(flag));
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& PrefAndConst::builtInNames() {
  // 199 entries: given and family names, tags with digits, nicknames and compound handles.
  // Fourteen occur twice (ten of them in a run listed twice in a row); one ends with a space.
  static const std::vector<std::string> names = {
      "SirSnail", "Drift07", "Bandit", "Dusty", "Diego", "Larsen",
      "JollyJackal", "Samuel", "Tank", "Hugo", "Rosa", "Schmidt",
      "HappyHippo", "Fury76", "Nguyen", "Weber", "Emma", "Boomer",
      "Hana", "Ricci", "Byte64", "Costa", "Sven", "Kim",
      "Lucas", "Whisper", "Jules ", "Kai2k", "Novak", "Okafor",
      "Layla", "Emil", "Liam", "Elena", "Wiggles", "Amara",
      "Rex808", "Arjun", "Herrera", "Ivanova", "Muffin", "SalsaShark",
      "Sprout", "Shadow", "LazyLynx", "Lea", "Gizmo", "BoldBison",
      "Yuki", "Haddad", "Victor", "Lynx11", "Nakamura", "Oliveira",
      "Maverick", "Ines", "Pix3l", "Ada", "Mensah", "MisterMarmot",
      "Kowalski", "FastMantis", "StormFairy", "WhiteYak", "SilentOtter", "LuckyLlama",
      "BraveBadger", "IronHeron", "NeonNewt", "TinyTitan", "RapidRaven", "FastMantis",
      "StormFairy", "WhiteYak", "SilentOtter", "LuckyLlama", "BraveBadger", "IronHeron",
      "NeonNewt", "TinyTitan", "RapidRaven", "Sofia", "Olivia", "Orbit9",
      "DoctorDuck", "Comet", "Lucia", "Ghost", "Noah", "Horvat",
      "Milo", "Sparky", "Volt21", "Priya", "Chloe", "Nugget",
      "Moreau", "QuietQuail", "CosmicCrab", "Leo", "Biscuit", "Noodle",
      "Sky42", "Park", "Pablo", "Ace99", "Turbo", "ThunderToad",
      "Jensen", "RoyalRhino", "Fischer", "Mia", "Nova77", "Garcia",
      "Lucas", "Nora", "Neo1999", "Clara", "Bruno", "Rossi",
      "CaptainKoala", "WaffleWolf", "Nguyen", "Socks", "BaronBeetle", "CloudCamel",
      "Freya", "Muller", "Silva", "Pickles", "Tanaka", "Adam",
      "Ziggy", "Shadow", "Pepper", "Lindqvist", "CrimsonCobra", "WildWombat",
      "PixelPanda", "VelvetViper", "Bubbles", "Bernard", "Rocket", "GoldenGnu",
      "Dubois", "Omar", "Max360", "BananaBear", "Santos", "Romero",
      "Pebble", "Selma", "GrumpyGoose", "Mateo", "PunkPenguin", "Zed404",
      "Iris", "Jonas", "Tomas", "Tran", "Marco", "Kenji",
      "DizzyDodo", "Sato", "Tariq", "MightyMoth", "Lina", "Aiko",
      "ElectricEel", "SugarStork", "SwiftSwan", "MysticMole", "Martin", "Anna",
      "SneakySquid", "Alice", "Zap500", "FrostFox", "Maya", "Laurent",
      "Zoe", "Echo88", "Blitz23", "Elias", "Jade", "Noor",
      "Chief", "Ethan", "SolarSloth", "Dumont", "Felix", "Pumpkin",
      "Oscar", "Nathan", "NachoNarwhal", "Ace99", "Jinx13", "Ravi",
      "Petrov",
  };
  return names;
}
