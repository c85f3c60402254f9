// The type scale: the shipped one reads from the smallest size to the largest, and a broken file
// fails with one line naming the file and the entry, keeping the scale it had.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/data/LoadError.h"
#include "engine/data/TypeScale.h"

namespace {

using engine::TypeScale;
using nlohmann::json;

TEST(TypeScale, TheShippedScaleRisesFromCaptionToHero) {
  TypeScale scale;
  scale.load(std::string(TUGSHOT_SOURCE_DIR) + "/data/typeScale.json");
  EXPECT_EQ(scale.names(), "caption, body, button, heading, title, number, hero");
  EXPECT_GT(scale.size("body"), scale.size("caption"));
  EXPECT_EQ(scale.size("huge"), 0);
  EXPECT_FALSE(scale.has("huge"));
}

TEST(TypeScale, ABrokenScaleFailsWithItsEntryAndKeepsTheOldOne) {
  TypeScale scale;
  scale.add(json::parse(R"({"sizes": {"body": 40}})"), "t.json");
  const std::pair<const char*, std::string> cases[] = {
      {R"([])", "t.json: expected an object with \"sizes\""},
      {R"({"sizes": {}})", "t.json: sizes: expected an object of text sizes by name"},
      {R"({"sizes": {"body": "big"}})", "t.json: sizes.body: expected a size from 1 to 400 reference units"},
      {R"({"sizes": {"body": 0}})", "t.json: sizes.body: expected a size from 1 to 400 reference units"},
      {R"({"sizes": {"body": 40}, "font": "x"})", "t.json: font: unknown field"},
  };
  for (const auto& [text, message] : cases) {
    try {
      scale.add(json::parse(text), "t.json");
      ADD_FAILURE() << text << " loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(std::string(e.what()), message) << text;
    }
    EXPECT_EQ(scale.size("body"), 40) << text;
  }
}

}  // namespace
