#include <gtest/gtest.h>

#include "platform/os/headless/CHeadlessOs.h"

namespace {

using zant::platform::CHeadlessOs;
using zant::platform::MessageBoxIcon;

TEST(CHeadlessOsTest, ClockMovesOnlyWhenTold) {
  CHeadlessOs os(500);
  EXPECT_EQ(os.NowMs(), 500u);
  EXPECT_EQ(os.NowMs(), 500u);
  os.SleepMs(16);
  EXPECT_EQ(os.NowMs(), 516u);
  os.Advance(4);
  EXPECT_EQ(os.NowMs(), 520u);
}

TEST(CHeadlessOsTest, ClockWrapsLikeTheRealOne) {
  CHeadlessOs os(0xFFFFFFF0u);
  const uint32_t start = os.NowMs();
  os.SleepMs(0x20);
  EXPECT_EQ(os.NowMs(), 0x10u);
  EXPECT_EQ(os.NowMs() - start, 0x20u) << "elapsed time is an unsigned difference";
}

TEST(CHeadlessOsTest, MessageBoxIsRecordedAndWrittenAsOneLine) {
  CHeadlessOs os;
  ::testing::internal::CaptureStderr();
  os.ShowMessageBox(MessageBoxIcon::Warning, "Error", "first\nsecond");
  os.ShowMessageBox(MessageBoxIcon::Error, "Crash", "third");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: first second\nCrash: third\n");
  ASSERT_EQ(os.MessageBoxes().size(), 2u);
  EXPECT_EQ(os.MessageBoxes()[0].icon, MessageBoxIcon::Warning);
  EXPECT_EQ(os.MessageBoxes()[0].caption, "Error");
  EXPECT_EQ(os.MessageBoxes()[0].text, "first\nsecond") << "the record keeps the text as given";
  EXPECT_EQ(os.MessageBoxes()[1].icon, MessageBoxIcon::Error);
}

}  // namespace
