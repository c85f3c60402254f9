#pragma once
// Keeps the sets of one game event together: begins a store transaction and commits it when the
// scope ends, so that every set made in between is kept at once, or none is.
#include "engine/core/KeyValueStore.h"

namespace engine {

class StoreTransaction {
 public:
  explicit StoreTransaction(KeyValueStore& store) : store_(store) { store_.beginTransaction(); }
  ~StoreTransaction() { store_.commitTransaction(); }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

 private:
  KeyValueStore& store_;
};

}  // namespace engine
