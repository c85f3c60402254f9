#pragma once
// Memory blocks kept for reuse, by size, for the objects a match makes and drops by the hundred
// (nodes, components, liveness cells): a freed block goes on its size's list, and the next
// object of that size takes it without the heap. Each thread keeps its own lists, so taking and
// giving back lock nothing; a block may be given back on any thread. Blocks are never returned
// to the heap: the lists hold at most what was once in use at a time. Large blocks (and every
// block under the address sanitizer, so that it still sees each use after free) go to the heap.
#include <cstddef>

namespace engine {

class BlockPool {
 public:
  // `align`: the alignment an over-aligned type needs (0 for the heap's own).
  static void* take(std::size_t size, std::size_t align = 0);
  // `size` and `align` are the ones the block was taken with.
  static void give(void* block, std::size_t size, std::size_t align = 0) noexcept;
};

}  // namespace engine
