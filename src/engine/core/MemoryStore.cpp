/*
 * Keeps integers and strings in one ordered map and counts commits instead of writing anything
 * out. Each change marks the store dirty and then calls settle(), and keepPending() turns that
 * mark into at most one counted commit, however many changes came before it.
 */
#include "engine/core/MemoryStore.h"

namespace engine {

int MemoryStore::getInt(std::string_view key, int defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // A key holds one type at a time and nothing is converted: "5" stored as a string reads as the
  // default here.
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

void MemoryStore::setInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  dirty_ = true;
  settle();
}

std::string MemoryStore::getString(std::string_view key, std::string_view defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  dirty_ = true;
  settle();
}

bool MemoryStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::deleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
  // Set even when the key was absent, so such a delete can still count as a commit.
  dirty_ = true;
  settle();
}

bool MemoryStore::keepPending() {
  if (dirty_) ++commits_;
  dirty_ = false;
  return true;
}

std::vector<KeyValueStore::Entry> MemoryStore::entries() const {
  std::vector<Entry> all;
  for (const auto& [key, value] : values_) all.push_back({key, value});
  return all;
}

}  // namespace engine
