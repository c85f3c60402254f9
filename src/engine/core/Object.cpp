#include "engine/core/Object.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace engine {

namespace {
int nextPositiveId = 1;
int nextNegativeId = -1;

// Every object makes a liveness cell and drops it with its last reference: balls, trails and
// effects come and go all match long. Freed cells are kept for the next ones, so a run that has
// warmed up makes them without the heap. Never destroyed: cells may be dropped during exit.
class CellBlocks {
 public:
  void* take(std::size_t size) {
    {
      const std::lock_guard lock(mutex_);
      if (size == size_ && !free_.empty()) {
        void* block = free_.back();
        free_.pop_back();
        return block;
      }
    }
    return ::operator new(size);
  }
  void give(void* block, std::size_t size) {
    {
      const std::lock_guard lock(mutex_);
      if (size_ == 0) size_ = size;
      if (size == size_) {
        free_.push_back(block);
        return;
      }
    }
    ::operator delete(block);
  }

 private:
  std::mutex mutex_;
  std::size_t size_ = 0;  // cells are all of one size
  std::vector<void*> free_;
};

CellBlocks& cellBlocks() {
  static CellBlocks* const blocks = new CellBlocks;
  return *blocks;
}

template <class T>
struct CellAllocator {
  using value_type = T;
  CellAllocator() = default;
  template <class U>
  CellAllocator(const CellAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(cellBlocks().take(sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) {
    if (n != 1) return ::operator delete(p);
    cellBlocks().give(p, sizeof(T));
  }
  friend bool operator==(const CellAllocator&, const CellAllocator&) { return true; }
};

}  // namespace

namespace {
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
