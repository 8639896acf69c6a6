// The mixer's slot table: handles name one use of one slot, and a spent handle stays
// refused after its slot is reused.
#include "platform/audio/CMixerSlots.h"

#include <gtest/gtest.h>

namespace zant::platform {
namespace {

TEST(CMixerSlotsTest, AReleasedSlotIsReusedUnderANewHandle) {
  CMixerSlots slots;
  const uint32_t first = slots.Allocate();
  slots[first].kind = MixerKind::Stream;
  const AudioHandle old_handle = slots.HandleOf(first);
  EXPECT_EQ(slots.Find(old_handle, true), &slots[first]);

  // The old handle must fail both now, while the slot is free, and below, when the same index is
  // live again under another generation.
  slots.Release(first);
  EXPECT_EQ(slots.Find(old_handle, true), nullptr);
  const uint32_t again = slots.Allocate();
  EXPECT_EQ(again, first);
  slots[again].kind = MixerKind::Stream;
  EXPECT_NE(slots.HandleOf(again), old_handle);
  EXPECT_EQ(slots.Find(old_handle, true), nullptr);
  EXPECT_EQ(slots.Find(slots.HandleOf(again), true), &slots[again]);
}

TEST(CMixerSlotsTest, FindRefusesWhatIsNotALiveHandle) {
  CMixerSlots slots;
  const uint32_t sample = slots.Allocate();
  slots[sample].kind = MixerKind::Sample;
  // Allocated but given no kind, so to Find it is still a free slot. Adding 1 to its handle moves
  // on to the next index, while adding 1 shifted by 16 keeps the index and changes the generation.
  const uint32_t free_slot = slots.Allocate();
  struct Row {
    const char* what;
    AudioHandle handle;
    bool channels_only;
    bool found;
  };
  const Row rows[] = {
      {"handle 0", 0, false, false},
      {"past the table", slots.HandleOf(free_slot) + 1, false, false},
      {"a free slot", slots.HandleOf(free_slot), false, false},
      {"a sample", slots.HandleOf(sample), false, true},
      {"a sample asked as a channel", slots.HandleOf(sample), true, false},
      {"another generation", slots.HandleOf(sample) + (1u << 16), false, false},
  };
  for (const Row& row : rows) EXPECT_EQ(slots.Find(row.handle, row.channels_only) != nullptr, row.found) << row.what;
}

TEST(CMixerSlotsTest, AGenerationThatWrapsSkipsZero) {
  CMixerSlots slots;
  const uint32_t index = slots.Allocate();
  // The generation has 16 bits and starts at 1. With 0 left out there are 65535 values, so that
  // many retirements bring it back to 1; were 0 let in, it would stand at 0 here.
  for (int i = 0; i < 0xFFFF; ++i) slots.Retire(index);
  EXPECT_EQ(slots[index].generation, 1);
  EXPECT_NE(slots.HandleOf(index), 0u);
}

}  // namespace
}  // namespace zant::platform
