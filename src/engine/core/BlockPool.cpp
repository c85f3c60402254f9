#include "engine/core/BlockPool.h"

#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Sizes are rounded up to a multiple of the heap's alignment, one list per multiple.
constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kLists = 128;  // blocks up to kStep * (kLists - 1) bytes

// A free block holds the link to the next one.
struct FreeBlock {
  FreeBlock* next;
};
static_assert(sizeof(FreeBlock) <= kStep);

// The largest alignment whose blocks are pooled; over-aligned blocks have lists of their own.
constexpr std::size_t kAligned = 64;

// Plain data, so it is usable for the whole life of its thread (objects may go during exit).
// [over-aligned][size / kStep]
thread_local FreeBlock* freeLists[2][kLists] = {};

std::size_t listOf(std::size_t size) { return (size + kStep - 1) / kStep; }

void* heapTake(std::size_t size, std::size_t align) {
  return align > kStep ? ::operator new(size, std::align_val_t(align)) : ::operator new(size);
}

void heapGive(void* block, std::size_t align) noexcept {
  if (align > kStep)
    ::operator delete(block, std::align_val_t(align));
  else
    ::operator delete(block);
}

bool pooled(std::size_t list, std::size_t align) { return kPooled && list > 0 && list < kLists && align <= kAligned; }

}  // namespace

void* BlockPool::take(std::size_t size, std::size_t align) {
  const std::size_t list = listOf(size);
  if (!pooled(list, align)) return heapTake(size, align);
  const bool over = align > kStep;
  FreeBlock*& head = freeLists[over][list];
  if (FreeBlock* block = head) {
    head = block->next;
    return block;
  }
  // Every over-aligned block has the largest pooled alignment, so any of its list will do.
  return heapTake(list * kStep, over ? kAligned : 0);
}

void BlockPool::give(void* block, std::size_t size, std::size_t align) noexcept {
  if (!block) return;
  const std::size_t list = listOf(size);
  if (!pooled(list, align)) return heapGive(block, align);
  auto* free = static_cast<FreeBlock*>(block);
  FreeBlock*& head = freeLists[align > kStep][list];
  free->next = head;
  head = free;
}

}  // namespace engine
