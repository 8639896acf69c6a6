/*
 * Checks how a byte buffer keeps its size apart from its capacity. Resizing within the capacity
 * leaves the block where it is, and growing past it allocates a block of exactly the new size,
 * with the old bytes carried over when keep is true.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/buffer.h"

namespace {

using zant::core::buffer;

TEST(BufferTest, EmptyBufferHoldsNoBlock) {
  buffer empty;
  EXPECT_EQ(empty.GetData(), nullptr);
  EXPECT_EQ(empty.GetSize(), 0u);
  EXPECT_EQ(empty.GetCapacity(), 0u);
}

TEST(BufferTest, ReserveAllocatesBeyondTheSize) {
  buffer reserved(4, 16);
  EXPECT_NE(reserved.GetData(), nullptr);
  EXPECT_EQ(reserved.GetSize(), 4u);
  EXPECT_EQ(reserved.GetCapacity(), 16u);
}

TEST(BufferTest, ResizeWithinCapacityKeepsBlockAndBytes) {
  buffer data(8, 32);
  std::memcpy(data.GetData(), "abcdefgh", 8);
  uint8_t* block = data.GetData();
  // The second pass starts at size 2, yet all eight bytes must still be there: shrinking changes
  // only the size, and they lie within the capacity of 32.
  for (bool keep : {true, false}) {
    EXPECT_EQ(data.Resize(32, keep), block);
    EXPECT_EQ(data.GetSize(), 32u);
    EXPECT_EQ(data.Resize(2, keep), block);
    EXPECT_EQ(data.GetSize(), 2u);
    EXPECT_EQ(std::memcmp(block, "abcdefgh", 8), 0);
  }
}

TEST(BufferTest, ResizeBeyondCapacityWithKeepCopiesOldBytes) {
  buffer data(4);
  std::memcpy(data.GetData(), "wxyz", 4);
  // Growth may move the block, so the returned pointer is used from here on.
  uint8_t* grown = data.Resize(100, true);
  EXPECT_EQ(data.GetSize(), 100u);
  EXPECT_EQ(data.GetCapacity(), 100u);
  EXPECT_EQ(std::memcmp(grown, "wxyz", 4), 0);
}

TEST(BufferTest, ResizeBeyondCapacityWithoutKeepAllocatesExactly) {
  buffer data(4);
  data.Resize(7, false);
  EXPECT_EQ(data.GetSize(), 7u);
  EXPECT_EQ(data.GetCapacity(), 7u);
  EXPECT_NE(data.GetData(), nullptr);
}

TEST(BufferTest, ClearFreesTheBlock) {
  buffer data(10);
  data.Clear();
  EXPECT_EQ(data.GetData(), nullptr);
  EXPECT_EQ(data.GetSize(), 0u);
  EXPECT_EQ(data.GetCapacity(), 0u);
  data.Resize(3, true);  // usable again after a clear
  EXPECT_EQ(data.GetSize(), 3u);
}

}  // namespace
