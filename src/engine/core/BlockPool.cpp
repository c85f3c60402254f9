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

// Plain data, so it is usable for the whole life of its thread (objects may go during exit).
thread_local FreeBlock* freeLists[kLists] = {};

std::size_t listOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* BlockPool::take(std::size_t size) {
  const std::size_t list = listOf(size);
  if (!kPooled || list == 0 || list >= kLists) return ::operator new(size);
  if (FreeBlock* block = freeLists[list]) {
    freeLists[list] = block->next;
    return block;
  }
  return ::operator new(list * kStep);
}

void BlockPool::give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t list = listOf(size);
  if (!kPooled || list == 0 || list >= kLists) return ::operator delete(block);
  auto* free = static_cast<FreeBlock*>(block);
  free->next = freeLists[list];
  freeLists[list] = free;
}

}  // namespace engine
