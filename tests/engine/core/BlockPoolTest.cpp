// Reused blocks keep the alignment their type needs: an over-aligned node never gets a block
// that a plainly aligned object of the same size gave back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

bool alignedTo(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

TEST(BlockPool, OverAlignedBlocksAreNeverPlainOnesGivenBack) {
  // 48 bytes: plain blocks of that size sit 16 bytes apart, so most are not on a 64-byte line.
  std::vector<void*> plain;
  for (int i = 0; i < 16; ++i) plain.push_back(engine::BlockPool::take(48));
  for (void* p : plain) engine::BlockPool::give(p, 48);
  std::vector<void*> aligned;
  for (int i = 0; i < 16; ++i) {
    aligned.push_back(engine::BlockPool::take(48, 64));
    EXPECT_TRUE(alignedTo(aligned.back(), 64)) << "block " << i;
  }
  for (void* p : aligned) engine::BlockPool::give(p, 48, 64);
}

TEST(BlockPool, NodesMadeAndDroppedStayAligned) {
  engine::Scene scene;
  for (int round = 0; round < 3; ++round) {
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 40; ++i) {
      nodes.push_back(scene.createNode("n"));
      EXPECT_TRUE(alignedTo(nodes.back(), alignof(engine::Node))) << "round " << round << ", node " << i;
    }
    for (engine::Node* n : nodes) scene.destroyImmediate(*n);
  }
}

}  // namespace
