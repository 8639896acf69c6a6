/*
 * Starts real programs through CProcessLauncher and checks that launching does not wait for the
 * child, that ended children drop out of the running count, and that a failed start is reported.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/posix/CProcessLauncher.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CProcessLauncher;
using zant::test::TempFolder;

TEST(CProcessLauncherTest, EndedChildrenAreReapedOnLaterCalls) {
  CProcessLauncher launcher;
  ASSERT_TRUE(launcher.Launch({"true"}));
  ASSERT_TRUE(launcher.Launch({"sh", "-c", "exit 3"}));
  size_t running = launcher.RunningChildren();
  // A child ends at its own pace, so the count is polled, for at most 1000 * 10 ms.
  for (int i = 0; i < 1000 && running > 0; ++i) {
    usleep(10000);
    running = launcher.RunningChildren();
  }
  EXPECT_EQ(running, 0u);
}

TEST(CProcessLauncherTest, LaunchReturnsWhileTheChildRuns) {
  TempFolder temp;
  CProcessLauncher launcher;
  // The child runs until the test lets it go (or for at most 30 s).
  const char* wait_for_go = "i=0; while [ ! -e \"$1\" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done";
  // The argument after the script becomes $0, so the path of the go file arrives as $1.
  ASSERT_TRUE(launcher.Launch({"sh", "-c", wait_for_go, "sh", temp / "go"}));
  EXPECT_EQ(launcher.RunningChildren(), 1u);
  temp.WriteFile("go", "");
  size_t running = 1;
  for (int i = 0; i < 1000 && running > 0; ++i) {
    usleep(10000);
    running = launcher.RunningChildren();
  }
  EXPECT_EQ(running, 0u);
}

TEST(CProcessLauncherTest, NothingToStartIsAFailure) {
  CProcessLauncher launcher;
  EXPECT_FALSE(launcher.Launch({}));
  EXPECT_FALSE(launcher.Launch({""}));
  // The missing program must show in Launch's own result, not merely as a child that ends early.
  EXPECT_FALSE(launcher.Launch({"zant-no-such-program-anywhere"}));
  EXPECT_EQ(launcher.RunningChildren(), 0u);
}

}  // namespace
