#pragma once
// The persistent key-value store the game keeps its progress and settings in.
// Each key holds one value, either an int or a string; setting a key replaces its value and its
// type. Reading a key that is absent, or that holds the other type, returns the default given.
// Keys and string values are arbitrary bytes (normally UTF-8) and come back byte for byte,
// embedded NULs included.
//
// A set outside a transaction is kept at once. The sets of one game event (a win pays coins,
// rating and the level) go inside one transaction so that they are kept together or not at all:
//
//   engine::StoreTransaction event(store);
//   store.setInt("Level", level);  store.setInt("Monay", monay);
//   store.afterCommit([] { reportTheWin(); });   // runs once both are kept
//   // kept when `event` ends
//
// Transactions nest; only the outermost one keeps. Reads see every set at once. When a commit
// cannot be kept (disk full, folder gone), the values stay set for this run and are written
// again with the next commit; hasUnsavedChanges() tells the player's screen meanwhile.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual int getInt(std::string_view key, int defaultValue) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;

  virtual std::string getString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // True when the key holds a value of either type.
  virtual bool hasKey(std::string_view key) const = 0;
  // Removing an absent key does nothing.
  virtual void deleteKey(std::string_view key) = 0;

  void beginTransaction() { ++depth_; }
  // Ends the innermost transaction; the outermost one keeps every set made inside it.
  void commitTransaction();
  bool inTransaction() const { return depth_ > 0; }
  // Runs `action` once everything set so far is kept: at once when it already is, else after
  // the commit that keeps it (for reports that must never run ahead of the saved state).
  void afterCommit(std::function<void()> action);

  // True while some set has not reached the storage (a failed commit waiting for the next one).
  virtual bool hasUnsavedChanges() const { return false; }
  // Why the last commit failed, while hasUnsavedChanges().
  virtual std::string saveProblem() const { return {}; }
  // What the player should be told about the store itself, handed out once: its file was
  // damaged and moved aside (play starts afresh), or it could not be used (nothing is saved).
  enum class Notice { None, MovedAside, NotSaving };
  virtual Notice takeNotice() { return Notice::None; }

  // Every key with its value, in key order (to save or restore the whole store).
  struct Entry {
    std::string key;
    std::variant<int, std::string> value;
  };
  virtual std::vector<Entry> entries() const = 0;

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;

  // Implementations call this after each set: outside a transaction it keeps the value at once.
  void settle();
  // Writes every set not yet kept, all or nothing; false when it could not.
  virtual bool keepPending() { return true; }

 private:
  int depth_ = 0;
  std::vector<std::function<void()>> afterCommit_;
};

}  // namespace engine
