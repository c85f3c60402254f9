// The first-in, first-out list behind a trail's samples: it keeps its order and, filled and
// emptied at a steady rate, stops allocating.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FifoBuffer.h"

namespace {

TEST(FifoBuffer, KeepsOrderAndStopsGrowingAtASteadyRate) {
  engine::FifoBuffer<int> q;
  std::size_t grownAt = 0, capacity = 0;
  for (int i = 0; i < 1000; ++i) {
    q.push_back(i);
    if (q.size() > 40) q.pop_front();
    if (q.capacity() != capacity) grownAt = static_cast<std::size_t>(i), capacity = q.capacity();
    ASSERT_EQ(q.back(), i);
    ASSERT_EQ(q.front(), i - static_cast<int>(q.size()) + 1);
  }
  EXPECT_LT(grownAt, 200u) << "capacity still changing late: " << capacity;
  EXPECT_LE(capacity, 128u);
  std::vector<int> backwards(q.rbegin(), q.rend());
  ASSERT_EQ(backwards.size(), 40u);
  EXPECT_EQ(backwards.front(), 999);
  EXPECT_EQ(backwards.back(), 960);
  q.clear();
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(q.capacity(), capacity) << "clearing keeps the storage";
}

}  // namespace
