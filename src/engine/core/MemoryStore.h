#pragma once
// A key-value store held in memory only: for tests and tools that must not touch the disk.
#include <map>
#include <string>
#include <variant>

#include "engine/core/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  int getInt(std::string_view key, int defaultValue) const override;
  void setInt(std::string_view key, int value) override;
  std::string getString(std::string_view key, std::string_view defaultValue) const override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  std::vector<Entry> entries() const override;

  // How many commits kept something: one per set outside a transaction, one per transaction.
  int commits() const { return commits_; }

 private:
  bool keepPending() override;

  bool dirty_ = false;
  int commits_ = 0;
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace engine
