// The SQLite store's own duties: persistence, write-through, and surviving bad files and places.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StoreTransaction.h"
#include "engine/store/SqliteStore.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::SqliteStore;

namespace {

// An independent connection, to see the file as another program would.
class RawDb {
 public:
  // Creates the file when it is absent, which lets the bad-file cases build a foreign database
  // from nothing. SQLite normally hands back a handle even when opening fails, so the destructor
  // closes db_ in either case.
  explicit RawDb(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDb() { sqlite3_close_v2(db_); }
  // A copy would close the same connection twice.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // The first column of each row of a fixed query.
  std::vector<std::string> column(const char* sql) const {
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    // A query that cannot be prepared, for example because its table is gone, gives "<error>",
    // which a test can tell from the empty list of a query without rows.
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return {"<error>"};
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // SQLite owns this text and may reuse it at the next step, so it is copied into values at
      // once. A null pointer stands for an SQL NULL.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      values.emplace_back(text ? text : "NULL");
    }
    // Ends the statement's hold on its read snapshot, so the next query on this connection sees
    // commits made since.
    sqlite3_finalize(statement);
    return values;
  }
  // Runs several statements separated by semicolons and drops the result code. A BEGIN stays open
  // on this connection until a later call commits it, which is how tests hold the write lock
  // across store calls.
  void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// Moved-aside store files, without the journal files that travel with them.
std::vector<fs::path> movedAsideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  // Directory order is unspecified, so comparing the result with a list is only sound when at most
  // one file is expected.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("tugshot.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      found.push_back(entry.path());
  }
  return found;
}

TEST(SqliteStore, ValuesSurviveClosingAndReopening) {
  support::ScratchDir dir;
  const fs::path folder = dir / "nested" / "data";  // missing folders are created
  Log::Capture log;
  {
    auto store = SqliteStore::openInFolder(folder);
    EXPECT_TRUE(store->persistent());
    store->setInt("Level", 12);
    store->setInt("Monay", -5);
    store->setString("PlayerName", "小明 🚀");
    store->setInt("Elo", 1);
    // Set and then deleted before closing, so the reopened store must show that deletions persist
    // as well.
    store->deleteKey("Elo");
  }
  EXPECT_TRUE(fs::exists(folder / "tugshot.db"));
  // The journal mode is recorded in the database file, so a separate connection opened after the
  // store has closed still reports it.
  EXPECT_EQ(RawDb(folder / "tugshot.db").column("PRAGMA journal_mode"),
            std::vector<std::string>{"wal"});

  auto store = SqliteStore::openInFolder(folder);
  EXPECT_EQ(store->getInt("Level", 1), 12);
  EXPECT_EQ(store->getInt("Monay", 0), -5);
  EXPECT_EQ(store->getString("PlayerName", "Player"), "小明 🚀");
  EXPECT_FALSE(store->hasKey("Elo"));
  EXPECT_FALSE(store->movedAsideTo());
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(SqliteStore, EverySetIsCommittedAtOnce) {
  support::ScratchDir dir;
  SqliteStore store(dir / "tugshot.db");
  // A second connection sees only committed data, so a value it reads right after a set proves the
  // commit without closing the store.
  RawDb other(dir / "tugshot.db");
  store.setInt("Sound", 0);
  EXPECT_EQ(other.column("SELECT int_value FROM store WHERE key = 'Sound'"),
            std::vector<std::string>{"0"});
  store.setString("Sound", "off");
  EXPECT_EQ(other.column("SELECT string_value FROM store WHERE key = 'Sound'"),
            std::vector<std::string>{"off"});
}

TEST(SqliteStore, ATransactionIsOneDurableCommitThatOthersSeeWhole) {
  support::ScratchDir dir;
  SqliteStore store(dir / "tugshot.db");
  RawDb other(dir / "tugshot.db");
  EXPECT_EQ(RawDb(dir / "tugshot.db").column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  std::vector<SqliteStore::CommitPoint> points;
  // Registered before the transaction opens. Three sets must yield a single Before and After pair;
  // a commit for each value would record six points.
  store.setCommitObserver([&](SqliteStore::CommitPoint p) { points.push_back(p); });
  const auto level = [&] { return other.column("SELECT int_value FROM store WHERE key = 'Level'"); };
  {
    engine::StoreTransaction win(store);
    store.setInt("Level", 2);
    store.setInt("Monay", 50);
    store.setInt("Elo", 1075);
    // An empty list means that the file has no such row yet. "<error>" would not be empty, so a
    // failing query cannot pass here.
    EXPECT_TRUE(level().empty()) << "a set inside the transaction reached the file early";
  }
  EXPECT_EQ(level(), std::vector<std::string>{"2"});
  // Level, Monay and Elo arrived together.
  EXPECT_EQ(other.column("SELECT count(*) FROM store"), std::vector<std::string>{"3"});
  EXPECT_EQ(points, (std::vector<SqliteStore::CommitPoint>{SqliteStore::CommitPoint::Before,
                                                            SqliteStore::CommitPoint::After}));
}

TEST(SqliteStore, AFailedCommitKeepsItsValuesAndIsRetriedWithTheNextChange) {
  support::ScratchDir dir;
  SqliteStore store(dir / "tugshot.db");
  RawDb other(dir / "tugshot.db");
  Log::Capture log;
  std::vector<std::string> reports;
  other.exec("BEGIN EXCLUSIVE");  // another writer holds the file: every commit fails for now
  {
    // The commit is tried when this scope closes and fails on the lock. The destructor lets the
    // test go on, with the value and the callback still held by the store.
    engine::StoreTransaction win(store);
    store.setInt("Level", 2);
    store.afterCommit([&] { reports.push_back("win"); });
  }
  // Outside a transaction, so it tries a commit of its own, which fails too. That makes two
  // failures for the single log line expected below.
  store.setInt("Monay", 50);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_FALSE(store.saveProblem().empty());
  EXPECT_EQ(store.getInt("Level", 1), 2);  // the game plays on with its values
  EXPECT_TRUE(reports.empty()) << "reported an event the file does not hold";
  EXPECT_EQ(log.count("Could not save"), 1u) << log.text();  // one line, not one per value
  // Only releases the lock. The waiting values are written by the store's next change.
  other.exec("COMMIT");

  store.setInt("Sound", 0);  // the next change writes everything that waited
  EXPECT_FALSE(store.hasUnsavedChanges());
  // The callback queued by the failed transaction runs once, after its values have reached the
  // file.
  EXPECT_EQ(reports, std::vector<std::string>{"win"});
  EXPECT_EQ(other.column("SELECT key FROM store ORDER BY key"),
            (std::vector<std::string>{"Level", "Monay", "Sound"}));
  EXPECT_TRUE(log.contains(Log::Level::Info, "works again")) << log.text();
}

TEST(SqliteStore, EntriesHoldTheValuesWaitingForARetriedCommit) {
  support::ScratchDir dir;
  SqliteStore store(dir / "tugshot.db");
  RawDb other(dir / "tugshot.db");
  store.setInt("Level", 4);
  store.setInt("Monay", 10);
  store.setString("Name", "kept");
  // Written behind the store's back: the value does not fit an int, so entries must leave the row
  // out.
  other.exec("INSERT INTO store (key, int_value) VALUES ('Huge', 1099511627776)");  // 2^40 reads as absent
  Log::Capture log;
  // In WAL mode this lock stops other writers but not readers, so entries can still read the rows
  // already in the file.
  other.exec("BEGIN EXCLUSIVE");  // every commit fails for now
  // The three waiting changes cover an update, a deletion and a new key.
  store.setInt("Level", 5);
  store.deleteKey("Name");
  store.setString("Cohort", "03");
  ASSERT_TRUE(store.hasUnsavedChanges());
  using Value = std::variant<int, std::string>;
  const auto listed = [&] {
    std::vector<std::pair<std::string, Value>> list;
    for (const auto& e : store.entries()) list.emplace_back(e.key, e.value);
    return list;
  };
  // The file still holds Level 4 and Name at this point. The list must lay the waiting changes
  // over it: Cohort added, Level 5, Name gone, Monay from the file, in key order.
  const std::vector<std::pair<std::string, Value>> seen = {
      {"Cohort", Value(std::string("03"))}, {"Level", Value(5)}, {"Monay", Value(10)}};
  EXPECT_EQ(listed(), seen);
  EXPECT_EQ(store.getInt("Level", 1), 5);
  other.exec("COMMIT");
  store.setInt("Monay", 10);  // the retry keeps everything that waited: the list stays the same
  EXPECT_FALSE(store.hasUnsavedChanges());
  EXPECT_EQ(listed(), seen);
}

TEST(SqliteStore, InjectionTextIsStoredVerbatimAndTheTableStaysIntact) {
  support::ScratchDir dir;
  const std::string attack = "x'); DROP TABLE store; --";
  {
    SqliteStore store(dir / "tugshot.db");
    store.setInt("Level", 3);
    store.setString(attack, attack);
    store.setInt("'; DELETE FROM store; --", 1);
    // Pasted into SQL text, this key would match every row. The count of 3 below shows that it
    // removed none of the three rows set above.
    store.deleteKey("' OR '1'='1");
  }
  RawDb raw(dir / "tugshot.db");
  EXPECT_EQ(raw.column("SELECT name FROM sqlite_master WHERE type = 'table'"),
            std::vector<std::string>{"store"});
  EXPECT_EQ(raw.column("SELECT count(*) FROM store"), std::vector<std::string>{"3"});
  // Of the three keys only the first text starts with x, so the pattern finds just that row
  // without quoting the text in SQL.
  EXPECT_EQ(raw.column("SELECT CAST(string_value AS TEXT) FROM store WHERE key LIKE 'x%'"),
            std::vector<std::string>{attack});
}

// A named way to spoil a store file. The maker is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct BadFile {
  const char* name;
  // Leaves an invalid store at the path.
  void (*make)(const fs::path& file);
};

const BadFile badFiles[] = {
    {"garbage bytes",
     [](const fs::path& file) {
       // The bytes come from a formula, so each run builds the same file. The first one is 0, so
       // it cannot begin with the "SQLite format 3" header.
       std::string bytes;
       for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
       support::writeBytes(file, bytes);
     }},
    {"text file", [](const fs::path& file) { support::writeBytes(file, "Level=3\nMonay=100\n"); }},
    {"another program's database",
     [](const fs::path& file) {
       // A sound SQLite file without a store table, so checking that the database opens is not
       // enough to accept it.
       RawDb(file).exec("CREATE TABLE scores (name TEXT, points INTEGER)");
     }},
    {"store table with other columns",
     [](const fs::path& file) {
       // Both objects are temporaries: the store creates a proper file and closes it before the
       // second connection swaps the table. The name then matches and only the columns differ.
       SqliteStore(file).setInt("Level", 4);
       RawDb(file).exec("DROP TABLE store; CREATE TABLE store (key TEXT, value TEXT)");
     }},
    {"damaged pages",
     [](const fs::path& file) {
       {
         // 400 values of 100 bytes give at least 40,000 bytes, enough to leave a wide middle to
         // damage and to keep size() - 4096 from wrapping. The scope closes the store so that its
         // data is in the main file before the bytes are read.
         SqliteStore store(file);
         for (int i = 0; i < 400; ++i)
           store.setString("key" + std::to_string(i), std::string(100, 'v'));
       }
       std::string bytes = support::readBytes(file);
       // Leaves the first 4104 and the last 4096 bytes alone, so the file still starts with a
       // valid header and the damage lies further in.
       for (std::size_t i = 4096 + 8; i < bytes.size() - 4096; ++i)
         bytes[i] = static_cast<char>(0xA5);
       support::writeBytes(file, bytes);
     }},
};

// GoogleTest finds this by argument-dependent lookup and names the case in failure messages
// instead of dumping the struct's bytes.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class SqliteStoreBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SqliteStoreBadFile, IsMovedAsideKeptAndTheStoreStartsOnDefaults) {
  support::ScratchDir dir;
  const fs::path file = dir / "tugshot.db";
  GetParam().make(file);
  // Read before the store opens, because opening moves the file away.
  const std::string original = support::readBytes(file);
  // An empty file counts as a fresh store, so a maker that wrote nothing would not test a bad
  // file.
  ASSERT_FALSE(original.empty());

  Log::Capture log;
  {
    SqliteStore store(file);
    EXPECT_TRUE(store.persistent());
    // The damaged-pages case did store key1, and other cases mention a Level of 3 or 4. Defaults
    // here show that nothing was salvaged from the bad file.
    EXPECT_FALSE(store.hasKey("key1"));
    EXPECT_EQ(store.getInt("Level", 1), 1);
    // Must stop the test when empty, since the lines below dereference it.
    ASSERT_TRUE(store.movedAsideTo());
    EXPECT_EQ(movedAsideFiles(dir.path()), std::vector<fs::path>{*store.movedAsideTo()});
    // The copy is kept byte for byte, neither repaired nor truncated.
    EXPECT_EQ(support::readBytes(*store.movedAsideTo()), original);
    EXPECT_TRUE(log.contains(Log::Level::Error, "is not a valid store")) << log.text();
    EXPECT_TRUE(log.contains(file.string())) << log.text();
    EXPECT_TRUE(log.contains(store.movedAsideTo()->string())) << log.text();
    EXPECT_EQ(store.takeNotice(), engine::KeyValueStore::Notice::MovedAside);  // told once
    EXPECT_EQ(store.takeNotice(), engine::KeyValueStore::Notice::None);
    store.setInt("Level", 2);
  }
  // Drops the expected error lines, so the last check covers only the reopening.
  log.clear();
  SqliteStore reopened(file);  // the fresh file is a sound store
  EXPECT_EQ(reopened.getInt("Level", 1), 2);
  EXPECT_FALSE(reopened.movedAsideTo());
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreBadFile, ::testing::ValuesIn(badFiles),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "text file" becomes "text_file". The cast is needed because isalnum
                           // is undefined for negative char values.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(SqliteStore, BadFilesMovedAsideTwiceInASecondKeepBothCopies) {
  support::ScratchDir dir;
  const fs::path file = dir / "tugshot.db";
  Log::Capture log;
  support::writeBytes(file, std::string(3000, 'a'));
  support::writeBytes(dir / "tugshot.db-wal",
                      std::string(3000, 'w'));  // its stale journal goes along
  // The temporary store closes at the end of this statement, leaving a fresh database at the path,
  // and auto keeps a copy of the result that outlives it.
  const auto first = SqliteStore(file).movedAsideTo();
  support::writeBytes(file, std::string(3000, 'b'));
  // Usually falls in the same second as the first move, so a name built from the time alone would
  // collide and lose the first copy.
  const auto second = SqliteStore(file).movedAsideTo();
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(support::readBytes(*first), std::string(3000, 'a'));
  // The journal keeps its suffix after the new name, so it stays paired with its database and is
  // not left beside the fresh one.
  EXPECT_EQ(support::readBytes(first->string() + "-wal"), std::string(3000, 'w'));
  EXPECT_EQ(support::readBytes(*second), std::string(3000, 'b'));
}

TEST(SqliteStore, AnEmptyFileIsAFreshStoreNotABrokenOne) {
  support::ScratchDir dir;
  support::writeBytes(dir / "tugshot.db", "");
  Log::Capture log;
  SqliteStore store(dir / "tugshot.db");
  EXPECT_TRUE(store.persistent());
  EXPECT_FALSE(store.movedAsideTo());
  EXPECT_TRUE(log.lines().empty()) << log.text();
}

// Unlike a bad file, a bad place leaves no file to move aside, so the store has to fall back to
// memory.
struct BadPlace {
  const char* name;
  // Returns a store path that cannot be used, made inside the scratch folder.
  fs::path (*make)(const fs::path& scratch);
};

const BadPlace badPlaces[] = {
    {"folder_under_a_file",
     [](const fs::path& scratch) {
       // "plain" is a regular file, so no folder can be created beneath it.
       support::writeBytes(scratch / "plain", "x");
       return scratch / "plain" / "data" / "tugshot.db";
     }},
    {"path_is_a_folder",
     [](const fs::path& scratch) {
       // The inner folder gives the test something to look for when it checks that the obstacle
       // was left alone.
       fs::create_directories(scratch / "tugshot.db" / "inside");
       return scratch / "tugshot.db";
     }},
};

void PrintTo(const BadPlace& bad, std::ostream* out) { *out << bad.name; }

class SqliteStoreBadPlace : public ::testing::TestWithParam<BadPlace> {};

TEST_P(SqliteStoreBadPlace, LogsWhyAndRunsInMemory) {
  support::ScratchDir dir;
  const fs::path file = GetParam().make(dir.path());
  Log::Capture log;
  SqliteStore store(file);
  EXPECT_FALSE(store.persistent());
  EXPECT_FALSE(store.movedAsideTo());
  EXPECT_TRUE(log.contains(Log::Level::Error, "progress will not be saved this run")) << log.text();
  EXPECT_TRUE(log.contains(file.parent_path().string())) << log.text();
  store.setInt("Level", 5);
  store.setString("PlayerName", "Zoë");
  EXPECT_EQ(store.getInt("Level", 1), 5);
  EXPECT_EQ(store.getString("PlayerName", "Player"), "Zoë");
  // One side applies to each case: the folder with its content, or the plain file, must still be
  // there.
  EXPECT_TRUE(fs::exists(dir / "tugshot.db" / "inside") || fs::is_regular_file(dir / "plain"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreBadPlace, ::testing::ValuesIn(badPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, AReadOnlyFileIsReadIntoMemory) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  support::ScratchDir dir;
  const fs::path file = dir / "tugshot.db";
  {
    // Closed by its scope, so Level 9 is on disk before the permissions change.
    SqliteStore store(file);
    store.setInt("Level", 9);
  }
  fs::permissions(file, fs::perms::owner_read);
  // Without write permission on the folder, no journal can be created beside the file and the file
  // cannot be renamed. The execute bit stays so that the path can still be reached.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  Log::Capture log;
  {
    SqliteStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_EQ(store.getInt("Level", 1), 9) << log.text();
    store.setInt("Level", 10);
    EXPECT_EQ(store.getInt("Level", 1), 10);
    EXPECT_TRUE(log.contains(Log::Level::Error, file.string())) << log.text();
  }
  // Restores access for the last check and for removing the scratch folder. The checks above use
  // EXPECT, which does not return early, so these lines run even when one of them fails.
  fs::permissions(dir.path(), fs::perms::owner_all);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(SqliteStore(file).getInt("Level", 1), 9);  // the file was left as it was
}

}  // namespace
