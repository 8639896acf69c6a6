/*
 * Pins down how reference-counted objects count and when they delete themselves. A new object
 * starts at zero, AddRef and Release answer the count after the change, and the Release that
 * leaves no reference destroys the object. Destructors add to g_destroyed, which the fixture
 * zeroes before each test, so a test can tell at which step the deletion happened.
 */
#include <gtest/gtest.h>

#include "core/referrable.h"

namespace {

using zant::core::IReferrable;
using zant::core::ref_ptr;
using zant::core::referrable;

int g_destroyed = 0;

class Counted : public referrable {
public:
  ~Counted() override { ++g_destroyed; }
};

class IShared : public IReferrable {};

class Shared : public IShared, public referrable {
public:
  // Sends the calls to the counter in referrable, so a ref_ptr<IShared> and the object agree on
  // one count.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  ~Shared() override { ++g_destroyed; }
};

class ReferrableTest : public ::testing::Test {
protected:
  void SetUp() override { g_destroyed = 0; }
};

TEST_F(ReferrableTest, CountsUpAndDeletesWhenTheLastReferenceGoes) {
  auto* object = new Counted;
  EXPECT_EQ(object->AddRef(), 1);
  EXPECT_EQ(object->AddRef(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ReferrableTest, ReleaseOnZeroCountDeletesAndAnswersZero) {
  auto* object = new Counted;
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(ReferrableTest, IntrusivePointersShareOneObject) {
  {
    ref_ptr<IShared> first(new Shared);
    ref_ptr<IShared> second = first;
    first.reset();
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);
  {
    ref_ptr<Counted> plain(new Counted);
    ref_ptr<Counted> copy(plain);
  }
  EXPECT_EQ(g_destroyed, 2);
}

TEST_F(ReferrableTest, CopyStartsWithItsOwnCount) {
  ref_ptr<Counted> original(new Counted);
  // The copy has to begin at zero: had it taken over the original's 1, its reset would leave it
  // alive and g_destroyed at 0.
  ref_ptr<Counted> copy(new Counted(*original));
  copy.reset();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(original->AddRef(), 2);  // the original's count was not disturbed
  // Gives back the manual reference, or the object would outlive its ref_ptr.
  original->Release();
}

}  // namespace
