#include "engine/core/Object.h"

#include <cstddef>

namespace engine {

namespace {
int nextPositiveId = 1;
int nextNegativeId = -1;

// Liveness cells come and go with the references to balls, trails and effects: they are taken
// from the block pool.
template <class T>
struct CellAllocator {
  using value_type = T;
  CellAllocator() = default;
  template <class U>
  CellAllocator(const CellAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { BlockPool::give(p, n * sizeof(T)); }
  friend bool operator==(const CellAllocator&, const CellAllocator&) { return true; }
};

int takeId(bool instantiated) { return instantiated ? nextNegativeId-- : nextPositiveId++; }

}  // namespace

Object::Object() : instanceId_(takeId(InstantiationScope::depth_ > 0)) {}

Object::~Object() {
  if (liveness_) *liveness_ = nullptr;
}

void Object::makeLiveness() const {
  liveness_ = std::allocate_shared<Object*>(CellAllocator<Object*>(), const_cast<Object*>(this));
}

void Object::renewLiveness() {
  // With no reference left, no one could tell the cell from a new one.
  if (!liveness_ || liveness_.use_count() == 1) return;
  *liveness_ = nullptr;
  liveness_.reset();  // the next reference makes a new one
}

void Object::renumber() { instanceId_ = takeId(InstantiationScope::depth_ > 0); }

}  // namespace engine
