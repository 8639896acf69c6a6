/*
 * Sends one entry of each sort to the empty log and checks that only the level is remembered:
 * counters stay at zero, the temporary folder stays empty and no message box appears.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/kernel.h"
#include "kernel/log/impl/CEmptyLog.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"

namespace {

using namespace zant;

TEST(EmptyLog, CountsNothingAndWritesNowhere) {
  test::TempFolder temp;
  test::ScopedOsServices os;
  core::singleton_ptr<kernel_impl::ILogManager> manager = kernel_impl::CreateEmptyLog();
  ASSERT_FALSE(manager.IsEmpty());
  kernel::log.Set(manager->GetLog());
  ILog& log = *kernel::log.Get();
  EXPECT_TRUE(kernel::IsLogAlive());

  EXPECT_EQ(log.GetLevel(), 5);
  log.SetLevel(3);
  EXPECT_EQ(log.GetLevel(), 3);
  log.Error(1, "f", "e");
  log.Error("e");
  log.Warning("w");
  log.Debug("d");
  log.Message("m");
  log.Header("h");
  log.Custom(4, true, "c");
  log.Separator();
  log.Trace("t");
  // Indices -1 and 8 step past both ends of 0 to 7, so out-of-range counters must read zero too.
  for (int index = -1; index <= 8; ++index) EXPECT_EQ(log.GetCount(index), 0u) << index;

  manager->Destroy();
  kernel::log.Reset();
  EXPECT_FALSE(kernel::IsLogAlive());
  EXPECT_TRUE(std::filesystem::is_empty(temp.Path()));
  EXPECT_TRUE(os->boxes.empty());
}

}  // namespace
