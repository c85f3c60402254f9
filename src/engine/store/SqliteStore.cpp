#include "engine/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Marks the file as ours (application_id) and gives its layout a version (user_version).
constexpr int applicationId = 0x54475354;  // "TGST"
constexpr int schemaVersion = 1;

// One row per key holding exactly one value: an int, or the bytes of a string (stored as a blob
// so that any bytes, NULs included, come back unchanged).
// Written at once under the write lock, and harmless to run again: two games creating the same
// store at the same moment end with one table.
constexpr const char* createSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS store ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  int_value INTEGER CHECK (int_value IS NULL OR typeof(int_value) = 'integer'),"
    "  string_value BLOB CHECK (string_value IS NULL OR typeof(string_value) = 'blob'),"
    "  CHECK ((int_value IS NULL) <> (string_value IS NULL))"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1413960532;"  // applicationId in decimal: pragmas take no parameters
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(applicationId == 1413960532 && schemaVersion == 1, "keep createSchema in step");

constexpr const char* selectSql = "SELECT int_value, string_value FROM store WHERE key = ?1";
constexpr const char* upsertSql =
    "INSERT INTO store (key, int_value, string_value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, "
    "string_value = excluded.string_value";
constexpr const char* deleteSql = "DELETE FROM store WHERE key = ?1";

enum class Verdict { Ok, Invalid, Unavailable };

// SQLite's verdict on a failed call: the content is bad, or the place cannot be used.
Verdict classify(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Invalid
                                                               : Verdict::Unavailable;
}

std::string describe(sqlite3* db, int rc) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int systemError = db ? sqlite3_system_errno(db) : 0;
  if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
  return reason;
}

struct Opened {
  SqliteStore::Database db;
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

// Runs a statement that yields at most one row and returns its first column as an int.
int pragmaInt(sqlite3* db, const char* sql, int* rc) {
  sqlite3_stmt* raw = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStore::Statement statement(raw);
  if (*rc != SQLITE_OK) return 0;
  *rc = sqlite3_step(raw);
  if (*rc == SQLITE_ROW) {
    *rc = SQLITE_OK;
    return sqlite3_column_int(raw, 0);
  }
  if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
  return 0;
}

// Checks that `db` is a sound store, creating the layout in an empty database.
Opened validate(SqliteStore::Database db) {
  Opened result;
  sqlite3* raw = db.get();
  auto fail = [&](int rc, std::string reason) {
    result.verdict = classify(rc);
    result.reason = std::move(reason);
    return std::move(result);
  };
  auto failInvalid = [&](std::string reason) {
    result.verdict = Verdict::Invalid;
    result.reason = std::move(reason);
    return std::move(result);
  };

  // Reading the first page tells a database from anything else.
  sqlite3_stmt* checkRaw = nullptr;
  int rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &checkRaw, nullptr);
  SqliteStore::Statement check(checkRaw);
  if (rc != SQLITE_OK) return fail(rc, describe(raw, rc));
  rc = sqlite3_step(checkRaw);
  if (rc != SQLITE_ROW) return fail(rc, describe(raw, rc));
  const auto* verdictText = reinterpret_cast<const char*>(sqlite3_column_text(checkRaw, 0));
  const std::string checkResult = verdictText ? verdictText : "";
  if (checkResult != "ok") return failInvalid("integrity check failed: " + checkResult);
  check.reset();

  const int tables = pragmaInt(raw, "SELECT count(*) FROM sqlite_master", &rc);
  if (rc != SQLITE_OK) return fail(rc, describe(raw, rc));
  const int id = pragmaInt(raw, "PRAGMA application_id", &rc);
  if (rc != SQLITE_OK) return fail(rc, describe(raw, rc));
  const int version = pragmaInt(raw, "PRAGMA user_version", &rc);
  if (rc != SQLITE_OK) return fail(rc, describe(raw, rc));

  if (tables == 0 && id == 0 && version == 0) {
    char* message = nullptr;
    rc = sqlite3_exec(raw, createSchema, nullptr, nullptr, &message);
    std::string reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (rc != SQLITE_OK) {
      sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc, "cannot create the store table: " + reason);
    }
  } else if (id != applicationId) {
    return failInvalid("it is a database of another program (application id " + std::to_string(id) +
                       ")");
  } else if (version != schemaVersion) {
    return failInvalid("unknown store layout version " + std::to_string(version));
  }
  // The statements the store runs are compiled against the table: this checks its columns.
  for (const char* sql : {selectSql, upsertSql, deleteSql}) {
    sqlite3_stmt* probeRaw = nullptr;
    rc = sqlite3_prepare_v2(raw, sql, -1, &probeRaw, nullptr);
    SqliteStore::Statement probe(probeRaw);
    if (rc != SQLITE_OK) {
      if (classify(rc) == Verdict::Unavailable && (rc & 0xff) != SQLITE_ERROR)
        return fail(rc, describe(raw, rc));
      return failInvalid("the store table is missing or has other columns: " + describe(raw, rc));
    }
  }
  result.db = std::move(db);
  return result;
}

Opened openFile(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteStore::Database db(raw);  // SQLite hands back a handle even when opening fails
  if (rc != SQLITE_OK) {
    // SQLite's own errno may come from a side probe; the folder tells the real cause (a
    // read-only file system, say).
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK) != 0)
      return {nullptr, Verdict::Unavailable, std::string("cannot write in the folder: ") + std::strerror(errno)};
    return {nullptr, Verdict::Unavailable, describe(raw, rc)};
  }
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, 2000);
  // Until the file is known to be sound, closing must leave it and its journal as they are, so
  // that a broken file is kept exactly as found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Opened opened = validate(std::move(db));
  if (opened.verdict != Verdict::Ok) return opened;
  raw = opened.db.get();
  if (sqlite3_db_readonly(raw, "main") == 1) {
    // Keep the handle: its content can still be copied into memory.
    opened.verdict = Verdict::Unavailable;
    opened.reason = "the file is read-only";
    return opened;
  }
  // Write-ahead journal with a full sync at every commit: a commit that returned survives a crash
  // of the game and a power cut alike. The game commits once per event, so this costs a disk
  // flush per win, purchase or setting, not per value.
  int journalRc = SQLITE_OK;
  sqlite3_stmt* journalRaw = nullptr;
  journalRc = sqlite3_prepare_v2(raw, "PRAGMA journal_mode = WAL", -1, &journalRaw, nullptr);
  SqliteStore::Statement journal(journalRaw);
  if (journalRc == SQLITE_OK) journalRc = sqlite3_step(journalRaw);
  if (journalRc != SQLITE_ROW) {
    return {nullptr, classify(journalRc),
            "cannot switch to the write-ahead journal: " + describe(raw, journalRc)};
  }
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journalRaw, 0));
  if (!mode || std::strcmp(mode, "wal") != 0)
    Log::warning("Save file '", file.string(), "' kept its journal mode '", mode ? mode : "",
                 "' instead of the write-ahead journal");
  journal.reset();
  sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return opened;
}

// Opens the file for reading only, as an unchanging file (no locks, no journal files), to recover
// what it holds when it cannot be opened for writing. A journal left by a crash is not read.
SqliteStore::Database openForCopy(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  SqliteStore::Database db(raw);
  if (rc != SQLITE_OK) return nullptr;
  Opened opened = validate(std::move(db));
  return opened.verdict == Verdict::Ok ? std::move(opened.db) : nullptr;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves the file and its journal files to a free "<file>.corrupt-<time>[-n]" name.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string* reason) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + timestamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    *reason = ec.message();
    return std::nullopt;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) {
      fs::rename(companion, target.string() + suffix, ec);
      // A stale journal left at the old name would be replayed into the new store.
      if (ec) fs::remove(companion, ec);
    }
  }
  return target;
}

// Resets a statement and drops its bindings when leaving the scope that used it.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

int bindBytes(sqlite3_stmt* statement, int index, std::string_view bytes, bool asText) {
  if (bytes.empty())  // a null pointer would bind NULL, not an empty value
    return asText ? sqlite3_bind_text(statement, index, "", 0, SQLITE_STATIC)
                  : sqlite3_bind_zeroblob(statement, index, 0);
  return asText ? sqlite3_bind_text(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT)
                : sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                                    SQLITE_TRANSIENT);
}

constexpr std::size_t maxBytes = INT_MAX;

}  // namespace

void SqliteStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
  const std::filesystem::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      Log::error("Cannot create the data folder '", folder.string(), "' (", ec.message(),
                 "); progress will not be saved this run");
      notice_ = Notice::NotSaving;
      openFallback(nullptr);
      return;
    }
  }

  Opened opened = openFile(file_);
  if (opened.verdict == Verdict::Invalid) {
    opened.db.reset();  // close before moving the file
    std::string moveError;
    movedAsideTo_ = moveAside(file_, &moveError);
    if (!movedAsideTo_) {
      Log::error("Save file '", file_.string(), "' is not a valid store (", opened.reason,
                 ") and cannot be moved aside (", moveError,
                 "); starting on default values, progress will not be saved this run");
      notice_ = Notice::NotSaving;
      openFallback(nullptr);
      return;
    }
    Log::error("Save file '", file_.string(), "' is not a valid store (", opened.reason,
               "); moved it to '", movedAsideTo_->string(), "' and starting on default values");
    notice_ = Notice::MovedAside;
    opened = openFile(file_);
  }
  if (opened.verdict != Verdict::Ok) {
    Log::error("Cannot use the save file '", file_.string(), "' (", opened.reason,
               "); progress will not be saved this run");
    // A damaged file set aside and then no usable place still ends with nothing saved.
    notice_ = Notice::NotSaving;
    if (!opened.db) opened.db = openForCopy(file_);
    openFallback(opened.db.get());
    return;
  }
  db_ = std::move(opened.db);
  persistent_ = true;
  prepareStatements();
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::openInFolder(const std::filesystem::path& folder,
                                                       std::string_view fileName) {
  return std::make_unique<SqliteStore>(folder / fileName);
}

void SqliteStore::openFallback(sqlite3* readableCopy) {
  persistent_ = false;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open an in-memory store: " + describe(raw, rc));
  bool copied = false;
  if (readableCopy) {
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", readableCopy, "main");
    if (backup) {
      rc = sqlite3_backup_step(backup, -1);
      copied = rc == SQLITE_DONE;
      sqlite3_backup_finish(backup);
    }
    if (copied) {
      Log::info("Continuing with the values read from '", file_.string(), "'");
    } else {
      Log::warning("Could not read the values of '", file_.string(), "': ", describe(raw, rc));
      db_.reset();
      return openFallback(nullptr);
    }
  }
  if (!copied) {
    Opened opened = validate(std::move(db_));
    if (opened.verdict != Verdict::Ok)
      throw std::runtime_error("cannot set up an in-memory store: " + opened.reason);
    db_ = std::move(opened.db);
  }
  prepareStatements();
}

void SqliteStore::prepareStatements() {
  auto prepare = [this](const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (rc != SQLITE_OK)  // only when out of memory: the table was checked at opening
      throw std::runtime_error("store statement rejected: " + describe(db_.get(), rc));
    return Statement(raw);
  };
  select_ = prepare(selectSql);
  upsert_ = prepare(upsertSql);
  delete_ = prepare(deleteSql);
}

KeyValueStore::Notice SqliteStore::takeNotice() { return std::exchange(notice_, Notice::None); }

const std::variant<std::monostate, int, std::string>* SqliteStore::pending(std::string_view key) const {
  auto found = pending_.find(key);
  return found == pending_.end() ? nullptr : &found->second;
}

int SqliteStore::getInt(std::string_view key, int defaultValue) const {
  if (const auto* waiting = pending(key)) {
    const int* value = std::get_if<int>(waiting);
    return value ? *value : defaultValue;
  }
  StatementUse use(select_.get());
  if (key.size() > maxBytes || bindBytes(use.get(), 1, key, true) != SQLITE_OK) return defaultValue;
  if (sqlite3_step(use.get()) != SQLITE_ROW) return defaultValue;
  if (sqlite3_column_type(use.get(), 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(use.get(), 0);
  return value < INT_MIN || value > INT_MAX ? defaultValue : static_cast<int>(value);
}

std::string SqliteStore::getString(std::string_view key, std::string_view defaultValue) const {
  if (const auto* waiting = pending(key)) {
    const std::string* value = std::get_if<std::string>(waiting);
    return value ? *value : std::string(defaultValue);
  }
  StatementUse use(select_.get());
  if (key.size() > maxBytes || bindBytes(use.get(), 1, key, true) != SQLITE_OK ||
      sqlite3_step(use.get()) != SQLITE_ROW) {
    return std::string(defaultValue);
  }
  const int type = sqlite3_column_type(use.get(), 1);
  if (type != SQLITE_BLOB && type != SQLITE_TEXT) return std::string(defaultValue);
  const void* bytes = sqlite3_column_blob(use.get(), 1);
  const int size = sqlite3_column_bytes(use.get(), 1);
  if (!bytes || size <= 0) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

bool SqliteStore::hasKey(std::string_view key) const {
  if (const auto* waiting = pending(key)) return !std::holds_alternative<std::monostate>(*waiting);
  StatementUse use(select_.get());
  if (key.size() > maxBytes || bindBytes(use.get(), 1, key, true) != SQLITE_OK) return false;
  return sqlite3_step(use.get()) == SQLITE_ROW;
}

void SqliteStore::setInt(std::string_view key, int value) {
  pending_.insert_or_assign(std::string(key), value);
  settle();
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  if (key.size() > maxBytes || value.size() > maxBytes) {
    Log::error("Could not save '", key.substr(0, 64), "': key or value too long");
    return;
  }
  pending_.insert_or_assign(std::string(key), std::string(value));
  settle();
}

void SqliteStore::deleteKey(std::string_view key) {
  pending_.insert_or_assign(std::string(key), std::monostate{});
  settle();
}

bool SqliteStore::write(const std::string& key, const std::variant<std::monostate, int, std::string>& value) {
  if (key.size() > maxBytes) return true;  // such a key can never be read back either
  if (std::holds_alternative<std::monostate>(value)) {
    StatementUse use(delete_.get());
    int rc = bindBytes(use.get(), 1, key, true);
    if (rc == SQLITE_OK) rc = sqlite3_step(use.get());
    return rc == SQLITE_DONE;
  }
  StatementUse use(upsert_.get());
  sqlite3_stmt* statement = use.get();
  const int* intValue = std::get_if<int>(&value);
  const std::string* stringValue = std::get_if<std::string>(&value);
  int rc = bindBytes(statement, 1, key, true);
  if (rc == SQLITE_OK) rc = intValue ? sqlite3_bind_int(statement, 2, *intValue) : sqlite3_bind_null(statement, 2);
  if (rc == SQLITE_OK) rc = stringValue ? bindBytes(statement, 3, *stringValue, false) : sqlite3_bind_null(statement, 3);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  return rc == SQLITE_DONE;
}

bool SqliteStore::keepPending() {
  if (pending_.empty()) return true;
  if (commitObserver_) commitObserver_(CommitPoint::Before);
  sqlite3* db = db_.get();
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = write(it->first, it->second);
  if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    const int rc = sqlite3_extended_errcode(db);
    std::string reason = sqlite3_errmsg(db);
    const int systemError = sqlite3_system_errno(db);
    if (systemError != 0 && (rc & 0xff) != SQLITE_BUSY) reason += std::string(" (") + std::strerror(systemError) + ")";
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // One line when saving starts failing, not one per value: the game keeps trying.
    if (problem_.empty())
      Log::error("Could not save to '", persistent_ ? file_.string() : "memory", "': ", reason,
                 "; the game keeps its values and tries again with the next change");
    problem_ = reason.empty() ? "unknown error" : reason;
    return false;
  }
  if (!problem_.empty()) Log::info("Saving to '", file_.string(), "' works again");
  problem_.clear();
  pending_.clear();
  if (commitObserver_) commitObserver_(CommitPoint::After);
  return true;
}

std::vector<KeyValueStore::Entry> SqliteStore::entries() const {
  // The kept rows, then the sets still waiting for their commit over them: what reads see.
  std::map<std::string, std::variant<int, std::string>, std::less<>> all;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), "SELECT key, int_value, string_value FROM store ORDER BY key", -1, &raw,
                         nullptr) == SQLITE_OK) {
    const Statement statement(raw);
    auto bytesOf = [raw](int column) {
      const void* bytes = sqlite3_column_blob(raw, column);
      const int size = sqlite3_column_bytes(raw, column);
      return bytes && size > 0 ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                               : std::string();
    };
    while (sqlite3_step(raw) == SQLITE_ROW) {
      std::string key = bytesOf(0);
      if (sqlite3_column_type(raw, 1) != SQLITE_INTEGER) {
        all.emplace(std::move(key), bytesOf(2));
        continue;
      }
      // An integer beyond int reads as absent (getInt gives the default), so it is left out.
      const sqlite3_int64 value = sqlite3_column_int64(raw, 1);
      if (value >= INT_MIN && value <= INT_MAX) all.emplace(std::move(key), static_cast<int>(value));
    }
  }
  for (const auto& [key, value] : pending_) {
    if (const int* i = std::get_if<int>(&value)) all.insert_or_assign(key, *i);
    else if (const std::string* text = std::get_if<std::string>(&value)) all.insert_or_assign(key, *text);
    else all.erase(key);
  }
  std::vector<Entry> list;
  list.reserve(all.size());
  for (auto& [key, value] : all) list.push_back({key, std::move(value)});
  return list;
}

}  // namespace engine
