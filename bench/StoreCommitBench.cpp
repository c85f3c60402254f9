// The cost of keeping one game event on disk: a win's three values in one commit, as the store
// does it (write-ahead journal, full sync), against the same commit with a normal sync (which a
// power cut can undo). Runs in a folder under $TMPDIR, so the disk there is what is measured:
//   TMPDIR=~/.local/share build/release/bench/StoreCommitBench
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/StoreTransaction.h"
#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

fs::path freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "tugshot-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void StoreWinCommitFullSync(benchmark::State& state) {
  const fs::path folder = freshFolder();
  {
    engine::SqliteStore store(folder / "tugshot.db");
    int level = 1;
    for (auto _ : state) {
      engine::StoreTransaction win(store);
      store.setInt("Level", ++level);
      store.setInt("Monay", level * 50);
      store.setInt("Elo", 1000 + level * 25);
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(StoreWinCommitFullSync)->Unit(benchmark::kMicrosecond);

// The same three values in one transaction through SQLite directly, synchronous = NORMAL.
void StoreWinCommitNormalSync(benchmark::State& state) {
  const fs::path folder = freshFolder();
  {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "normal.db").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE store (key TEXT PRIMARY KEY, int_value INTEGER) WITHOUT ROWID", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO store VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value",
                       -1, &upsert, nullptr);
    int level = 1;
    for (auto _ : state) {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      ++level;
      for (auto [key, value] : {std::pair{"Level", level}, {"Monay", level * 50}, {"Elo", 1000 + level * 25}}) {
        sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
      }
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  fs::remove_all(folder);
}
BENCHMARK(StoreWinCommitNormalSync)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
