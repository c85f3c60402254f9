// The text tables: the shipped ones hold the same keys in every language with the game's Chinese
// texts as they stand; a key missing in one language fails the load naming the key and the file;
// texts fill in their values and follow the language shown.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/LoadError.h"
#include "engine/data/TextTable.h"

namespace {

using engine::TextTable;
using nlohmann::json;

const std::string kTexts = std::string(TUGSHOT_SOURCE_DIR) + "/data/texts";

TEST(TextTable, TheShippedTablesHoldTheGamesChineseTextsAndEnglish) {
  TextTable table;
  table.load(kTexts);
  // The comparison includes the order, so "en" has to come before "zh".
  EXPECT_EQ(table.languages(), (std::vector<std::string>{"en", "zh"}));
  ASSERT_TRUE(table.setLanguage("zh"));
  EXPECT_EQ(table.languageName("zh"), "中文");
  EXPECT_EQ(table.format("level", {"7"}), "关卡 7");
  EXPECT_EQ(table.format("ballCount", {"3"}), "3 球");
  EXPECT_EQ(table.text("win"), "胜利!");
  // This text is in English in the Chinese table too, and is expected exactly so.
  EXPECT_EQ(table.text("videoFailed"), "Rewarded video fail");
  ASSERT_TRUE(table.setLanguage("en"));
  EXPECT_EQ(table.languageName("en"), "English");
  EXPECT_EQ(table.format("level", {"7"}), "Level 7");
  EXPECT_EQ(table.text("win"), "Victory!");
}

TEST(TextTable, AKeyMissingInOneLanguageNamesTheKeyAndTheFile) {
  // The first two cases use this pair both ways round: English lacks "lose", and with the tables
  // swapped the Chinese file is the one to be named.
  const json zh = {{"name", "中文"}, {"texts", {{"win", "胜利!"}, {"lose", "失败"}}}};
  const json en = {{"name", "English"}, {"texts", {{"win", "Victory!"}}}};
  const struct {
    const char* what;
    json zh, en;
    const char* message;
  } cases[] = {
      {"key missing in English", zh, en, "texts/en.json: texts.lose: missing (texts/zh.json has it)"},
      {"key only in English", en, zh, "texts/zh.json: texts.lose: missing (texts/en.json has it)"},
      {"a number for a text", zh, {{"name", "English"}, {"texts", {{"win", 1}, {"lose", "Defeat"}}}},
       "texts/en.json: texts.win: expected a text"},
      {"no name", zh, {{"texts", {{"win", "Victory!"}, {"lose", "Defeat"}}}}, "texts/en.json: name:"},
      {"no texts", zh, {{"name", "English"}}, "texts/en.json: texts: expected an object"},
      {"a stray field", zh, {{"name", "English"}, {"texts", {{"win", "V"}, {"lose", "D"}}}, {"font", "x"}},
       "texts/en.json: font: unknown field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextTable table;
    try {
      table.add({{"zh", {"texts/zh.json", c.zh}}, {"en", {"texts/en.json", c.en}}});
      // Reached only when add() did not throw, so a bad table that loads fails the case.
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      // The expected text need only appear somewhere in the message, which is why the "no name"
      // case can stop at the field.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_TRUE(table.languages().empty()) << "a failed load keeps nothing";
  }
}

TEST(TextTable, TextsFillInTheirValuesAndFollowTheLanguage) {
  TextTable table;
  // The Chinese text uses its marks out of order and one of them twice, so values must go in by
  // number rather than by position.
  table.add({{"zh", {"zh.json", {{"name", "中文"}, {"texts", {{"pair", "{1} 对 {0}，{0}!"}}}}}},
             {"en", {"en.json", {{"name", "English"}, {"texts", {{"pair", "{0} v {1}"}}}}}}});
  ASSERT_TRUE(table.setLanguage("zh"));
  const auto before = table.version();
  // {0} is "A" and {1} is "B", counted from zero.
  EXPECT_EQ(table.format("pair", {"A", "B"}), "B 对 A，A!");
  // Asking for an unknown language returns false and leaves both the language and the version
  // alone.
  EXPECT_FALSE(table.setLanguage("fr")) << "no such table";
  EXPECT_EQ(table.language(), "zh");
  EXPECT_EQ(table.version(), before);
  ASSERT_TRUE(table.setLanguage("en"));
  EXPECT_GT(table.version(), before) << "labels must read their texts again";
  // The value "{1}" goes in as plain characters. If the result were scanned again, it would turn
  // into "B v B".
  EXPECT_EQ(table.format("pair", {"{1}", "B"}), "{1} v B") << "a value is not read as a mark";
  EXPECT_FALSE(table.has("nothing"));
  // A key without a text gives back the key itself, so has() is the way to tell whether it exists.
  EXPECT_EQ(table.text("nothing"), "nothing");
}

}  // namespace
