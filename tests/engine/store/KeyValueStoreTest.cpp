// Behaviour every key-value store shares, run against each implementation.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/StoreTransaction.h"
#include "engine/store/SqliteStore.h"
#include "support/ScratchDir.h"

namespace {

using engine::KeyValueStore;

// Left undefined on purpose: a store type listed in Stores without its own specialization fails to
// compile at the fixture's store member. Each specialization turns a scratch folder into an owned
// store behind KeyValueStore, so one set of test bodies runs against each implementation.
template <class Store>
struct Maker;

template <>
struct Maker<engine::MemoryStore> {
  // The folder is not used here, but the parameter stays so that the fixture can call either maker
  // in the same way.
  static std::unique_ptr<KeyValueStore> make(const support::ScratchDir&) {
    return std::make_unique<engine::MemoryStore>();
  }
};

template <>
struct Maker<engine::SqliteStore> {
  static std::unique_ptr<KeyValueStore> make(const support::ScratchDir& dir) {
    return engine::SqliteStore::openInFolder(dir.path());
  }
};

template <class Store>
class KeyValueStoreTest : public ::testing::Test {
 protected:
  support::ScratchDir dir;
  engine::Log::Capture log;  // any line logged means something went wrong
  // Declared last because members are built in order and destroyed in reverse: the folder exists
  // and the log is already capturing when the store opens, and the store closes before either of
  // them goes.
  std::unique_ptr<KeyValueStore> store = Maker<Store>::make(dir);

  // Runs while the store is still open, so it covers opening and use but not lines logged by
  // closing.
  void TearDown() override { EXPECT_TRUE(log.lines().empty()) << log.text(); }
};

using Stores = ::testing::Types<engine::MemoryStore, engine::SqliteStore>;
TYPED_TEST_SUITE(KeyValueStoreTest, Stores);

TYPED_TEST(KeyValueStoreTest, FreshStoreAnswersTheDefaults) {
  // The fixture is a dependent base class in a typed test, so its members are found only through
  // this->.
  KeyValueStore& store = *this->store;
  for (const char* key : {"Haptic", "Sound", "Level", "Monay", "BallLevel", "Elo", "FlagNumber",
                          "Cohort", "PlayerName"}) {
    EXPECT_FALSE(store.hasKey(key)) << key;
    // The fallbacks are neither 0 nor empty, so a store that answered with a zero value instead of
    // the caller's default would fail.
    EXPECT_EQ(store.getInt(key, 250), 250) << key;
    EXPECT_EQ(store.getString(key, "Player"), "Player") << key;
  }
}

TYPED_TEST(KeyValueStoreTest, IntsComeBackExactly) {
  KeyValueStore& store = *this->store;
  // Each pass overwrites the same key, so replacing is covered too. The fallback 7 is not in the
  // list, so a missed read cannot pass for a stored value, and the two limits catch narrowing.
  for (int value : {0, 1, -1, 250, INT_MAX, INT_MIN}) {
    store.setInt("Monay", value);
    EXPECT_EQ(store.getInt("Monay", 7), value);
  }
}

// Keys and values are bytes: each text is stored both as a value and as a key.
TYPED_TEST(KeyValueStoreTest, TextComesBackByteForByte) {
  // Texts with a NUL inside need an explicit length, or the constructor would stop at the NUL:
  // "before", the NUL and "after" make 6 + 1 + 5 = 12 bytes.
  const std::string texts[] = {
      "Player",
      "",                            // empty is a value, not an absence
      "关卡 12 球",                  // Chinese
      "🎯🔥👍🏽 e\xCC\x81",  // emoji, skin-tone modifier, combining accent
      "'); DROP TABLE store; --",
      "\" OR 1=1; -- ?1 :key @x $y %_",  // quotes, parameter markers, LIKE wildcards
      std::string("before\0after", 12),  // embedded NUL
      "\xFF\xFE not UTF-8 \xC3",         // invalid UTF-8 still round-trips
      std::string(200000, 'x'),          // long
  };
  KeyValueStore& store = *this->store;
  for (const std::string& text : texts) {
    store.setString("PlayerName", text);
    EXPECT_EQ(store.getString("PlayerName", "default"), text);
    // The text now serves as a key, including the empty one. None of the texts equals
    // "PlayerName", so this never overwrites the value checked above.
    store.setInt(text, 42);
    EXPECT_TRUE(store.hasKey(text));
    EXPECT_EQ(store.getInt(text, 0), 42);
  }
  // Keys differing only after a NUL are different keys.
  store.setInt(std::string("k\0a", 3), 1);
  store.setInt(std::string("k\0b", 3), 2);
  EXPECT_EQ(store.getInt(std::string("k\0a", 3), 0), 1);
  EXPECT_EQ(store.getInt(std::string("k\0b", 3), 0), 2);
  // A store that cut keys at the NUL would have put both values under "k".
  EXPECT_FALSE(store.hasKey("k"));
  // The injection attempts left the other keys alone.
  EXPECT_EQ(store.getString("PlayerName", "default"), texts[std::size(texts) - 1]);
  EXPECT_EQ(store.getInt("'); DROP TABLE store; --", 0), 42);
}

// A key has one slot whatever the type, and reading it as the other type gives the default, not a
// conversion: the text "3" read as an int answers -1, not 3.
TYPED_TEST(KeyValueStoreTest, EachKeyHoldsOneTypeAndTheOtherReadsAsDefault) {
  KeyValueStore& store = *this->store;
  store.setInt("Level", 3);
  EXPECT_EQ(store.getString("Level", "none"), "none");
  store.setString("Level", "3");  // replaces the int
  EXPECT_EQ(store.getInt("Level", -1), -1);
  EXPECT_EQ(store.getString("Level", "none"), "3");
  store.setInt("Level", 4);  // and back
  EXPECT_EQ(store.getInt("Level", -1), 4);
  EXPECT_EQ(store.getString("Level", "none"), "none");
  EXPECT_TRUE(store.hasKey("Level"));
}

TYPED_TEST(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
  KeyValueStore& store = *this->store;
  store.setInt("Elo", 1200);
  store.setString("PlayerName", "Ana");
  store.deleteKey("Elo");
  store.deleteKey("Absent");  // no-op
  EXPECT_FALSE(store.hasKey("Elo"));
  EXPECT_EQ(store.getInt("Elo", 1025), 1025);
  EXPECT_EQ(store.getString("PlayerName", "Player"), "Ana");
  store.setInt("Elo", 1300);  // a deleted key can be set again
  EXPECT_EQ(store.getInt("Elo", 0), 1300);
}

TYPED_TEST(KeyValueStoreTest, ATransactionReadsAtOnceAndReportsOnlyAfterItsOutermostCommit) {
  KeyValueStore& store = *this->store;
  std::vector<std::string> reports;
  store.afterCommit([&] { reports.push_back("outside"); });  // nothing open: at once
  EXPECT_EQ(reports, std::vector<std::string>{"outside"});
  {
    engine::StoreTransaction event(store);
    store.setInt("Level", 2);
    // Queued because a transaction is open. The text is built only when the callback runs, and
    // reports and store are captured by reference, so both must outlive the outer commit.
    store.afterCommit([&] { reports.push_back("win " + std::to_string(store.getInt("Level", 0))); });
    {
      engine::StoreTransaction inner(store);  // joins the outer one
      store.setInt("Monay", 50);
    }
    // Leaving the inner scope commits nothing and runs no callback; the one report so far is still
    // "outside".
    EXPECT_TRUE(store.inTransaction());
    EXPECT_EQ(store.getInt("Monay", 0), 50);
    store.deleteKey("Elo");
    EXPECT_EQ(reports.size(), 1u);
  }
  EXPECT_FALSE(store.inTransaction());
  // The outer destructor committed at the closing brace and then ran the queued callback.
  EXPECT_EQ(reports, (std::vector<std::string>{"outside", "win 2"}));
  EXPECT_FALSE(store.hasUnsavedChanges());
}

}  // namespace

namespace {

// Order is by unsigned byte: 0x41 "A", 0x62 "b key", 0x63 "c", 0xC3 last. Comparing as signed
// chars would put the 0xC3 key first.
TYPED_TEST(KeyValueStoreTest, EntriesListEveryKeyInByteOrderWithItsType) {
  KeyValueStore& store = *this->store;
  store.setString("b key", std::string("two\0words", 9));
  store.setInt("A", -7);
  store.setInt("c", 1);
  store.setString("c", "replaced by a string");
  store.setInt("gone", 3);
  store.deleteKey("gone");
  store.setString("\xc3\xa9", "");
  const std::vector<KeyValueStore::Entry> all = store.entries();
  // Must stop the test on a mismatch, since the lines below index four elements.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].key, "A");
  EXPECT_EQ(all[0].value, (std::variant<int, std::string>(-7)));
  EXPECT_EQ(all[1].key, "b key");
  EXPECT_EQ(all[1].value, (std::variant<int, std::string>(std::string("two\0words", 9))));
  EXPECT_EQ(all[2].key, "c");
  EXPECT_EQ(all[2].value, (std::variant<int, std::string>(std::string("replaced by a string"))));
  EXPECT_EQ(all[3].key, "\xc3\xa9");
  EXPECT_EQ(all[3].value, (std::variant<int, std::string>(std::string())));
}

}  // namespace

namespace {

TYPED_TEST(KeyValueStoreTest, EntriesInsideATransactionAreWhatReadsSee) {
  KeyValueStore& store = *this->store;
  store.setInt("Level", 1);
  store.setInt("Elo", 1100);
  engine::StoreTransaction win(store);
  store.setInt("Level", 2);
  store.deleteKey("Elo");
  store.setString("Name", "new");
  const std::vector<KeyValueStore::Entry> all = store.entries();
  // The count alone proves little, as the state before the transaction also had two entries (Elo
  // and Level). The keys and values below show that the change, the deletion and the addition are
  // all seen.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].key, "Level");
  EXPECT_EQ(all[0].value, (std::variant<int, std::string>(2)));
  EXPECT_EQ(all[1].key, "Name");
  EXPECT_EQ(all[1].value, (std::variant<int, std::string>(std::string("new"))));
}

}  // namespace
