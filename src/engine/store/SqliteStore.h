#pragma once
// The key-value store kept in a SQLite file: one row per key, write-ahead journal with a full
// sync at every commit (a kept value survives a power cut), one commit per set or per
// transaction. All SQL is fixed text; keys and values only ever travel as bound parameters.
//
// Sets wait in memory until their commit; a commit that fails (disk full, folder gone, read-only)
// leaves them waiting, logs once, and is tried again with the next set or transaction.
//
// Opening never fails on a bad file, so the game always starts:
// - a missing folder is created;
// - a file that is not a valid store (not SQLite, corrupt, another program's database) is moved
//   aside as "<file>.corrupt-YYYYMMDD-HHMMSS" (with its journal files) and the store starts empty;
// - when the location cannot be used (unwritable folder or file, path is a folder, file locked)
//   the store runs in memory for this run, starting from what could still be read.
// Each case is logged with the path and the reason. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr std::string_view defaultFileName = "tugshot.db";

  explicit SqliteStore(std::filesystem::path file);
  ~SqliteStore() override;

  // The store in `folder` (created when missing) under the game's file name.
  static std::unique_ptr<SqliteStore> openInFolder(const std::filesystem::path& folder,
                                                   std::string_view fileName = defaultFileName);

  int getInt(std::string_view key, int defaultValue) const override;
  void setInt(std::string_view key, int value) override;
  std::string getString(std::string_view key, std::string_view defaultValue) const override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  std::vector<Entry> entries() const override;

  bool hasUnsavedChanges() const override { return !pending_.empty(); }
  std::string saveProblem() const override { return pending_.empty() ? std::string() : problem_; }
  Notice takeNotice() override;

  // Called just before each commit starts writing and just after it is kept: lets a test stop
  // the program at exactly these points.
  enum class CommitPoint { Before, After };
  void setCommitObserver(std::function<void(CommitPoint)> observer) { commitObserver_ = std::move(observer); }

  const std::filesystem::path& file() const { return file_; }
  // False when running on the in-memory fallback: nothing set this run reaches the disk.
  bool persistent() const { return persistent_; }
  // Where an invalid file found at opening was moved, if one was.
  const std::optional<std::filesystem::path>& movedAsideTo() const { return movedAsideTo_; }

  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

 private:
  void openFallback(sqlite3* readableCopy);
  void prepareStatements();
  bool keepPending() override;
  bool write(const std::string& key, const std::variant<std::monostate, int, std::string>& value);
  // A value set and not yet kept, or none when the key has nothing waiting.
  const std::variant<std::monostate, int, std::string>* pending(std::string_view key) const;

  std::filesystem::path file_;
  bool persistent_ = false;
  std::optional<std::filesystem::path> movedAsideTo_;
  Notice notice_ = Notice::None;
  // Sets waiting for their commit; monostate marks a deleted key.
  std::map<std::string, std::variant<std::monostate, int, std::string>, std::less<>> pending_;
  std::string problem_;
  std::function<void(CommitPoint)> commitObserver_;
  // Declared before the statements so that they are finalised before it closes.
  Database db_;
  Statement select_;
  Statement upsert_;
  Statement delete_;
};

}  // namespace engine
