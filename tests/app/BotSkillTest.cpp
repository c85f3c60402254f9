#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/BalanceRunner.h"
#include "app/BotSkill.h"
#include "support/ScratchDir.h"

namespace {

TEST(BotSkill, ThreeNamedSkillsFromSlowAndUnsureToQuickAndSure) {
  EXPECT_FALSE(BotSkill::named("pro"));
  EXPECT_FALSE(BotSkill::named(""));
  const BotSkill novice = *BotSkill::named("novice");
  const BotSkill casual = *BotSkill::named("casual");
  const BotSkill expert = *BotSkill::named("expert");
  EXPECT_EQ(expert.name, "expert");
  // The expert is the bot as it always played: quick drags, no reaction time, no aim error.
  EXPECT_EQ(expert.reactionMax, 0);
  EXPECT_EQ(expert.aimNoiseDegrees, 0);
  for (const auto& [slower, quicker] : {std::pair{novice, casual}, std::pair{casual, expert}}) {
    SCOPED_TRACE(slower.name + " against " + quicker.name);
    EXPECT_GT(slower.pauseMin, quicker.pauseMin);
    EXPECT_GT(slower.reactionMax, quicker.reactionMax);
    EXPECT_GT(slower.dragMin, quicker.dragMin);
    EXPECT_GT(slower.aimNoiseDegrees, quicker.aimNoiseDegrees);
    EXPECT_LT(slower.gateChance, quicker.gateChance);
  }
  // One thumb: a drag and release takes 0.3 to 0.8 s.
  for (const BotSkill& person : {novice, casual}) {
    EXPECT_GE(person.dragMin, 0.3f);
    EXPECT_LE(person.dragMax, 0.8f);
  }
}

TEST(BotSkill, TheBetterSkillWinsMoreAndSoonerOnFixedSeeds) {
  support::ScratchDir saves;
  std::map<std::string, int> won, played;
  std::map<std::string, double> seconds;
  for (const std::string& skill : BotSkill::names())
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
      // Short careers from levels 10-20, where the opponent has extra balls and the skills part;
      // two dozen matches per skill, as a few careers can go either way between the casual player
      // and the expert, who win about two in three and five in six there.
      const app::BalanceCareer career{skill, "00", seed, 3, std::pair{10, 20}};
      app::BalanceRunner::playCareer(career, saves / skill, [&](const MatchRecord& r) {
        EXPECT_EQ(r.skill, skill);
        EXPECT_GE(r.level, 10);
        ++played[skill];
        won[skill] += r.won;
        seconds[skill] += r.seconds;
      });
    }
  for (const std::string& skill : BotSkill::names()) ASSERT_GT(played[skill], 0) << skill;
  const auto rate = [&](const char* skill) { return static_cast<double>(won[skill]) / played[skill]; };
  EXPECT_GE(rate("expert"), rate("casual")) << won["expert"] << " " << won["casual"];
  EXPECT_GT(rate("casual"), rate("novice")) << won["casual"] << " " << won["novice"];
  // The quicker player also ends its matches sooner.
  EXPECT_LT(seconds["expert"] / played["expert"], seconds["casual"] / played["casual"]);
}

}  // namespace
