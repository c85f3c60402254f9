#pragma once
// The persistent key-value store the game keeps its progress and settings in.
// Each key holds one value, either an int or a string; setting a key replaces its value and its
// type. Reading a key that is absent, or that holds the other type, returns the default given.
// Keys and string values are arbitrary bytes (normally UTF-8) and come back byte for byte,
// embedded NULs included. Every set is kept at once; there is no flush.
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
};

}  // namespace engine
