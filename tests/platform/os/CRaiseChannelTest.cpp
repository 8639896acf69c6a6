// The raise channel between two copies of a program, over real sockets in one process.
#include "platform/os/CRaiseChannel.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace zant::platform {
namespace {

// A title no other test or program uses.
std::string UniqueTitle(const char* what) { return std::string("raise test ") + what + " " + std::to_string(getpid()); }

TEST(CRaiseChannelTest, ARequestReachesTheListenerOnce) {
  const std::string title = UniqueTitle("once");
  CRaiseChannel listener;
  ASSERT_TRUE(listener.Listen(title));
  EXPECT_FALSE(listener.PollRaise());
  EXPECT_TRUE(CRaiseChannel::SendRaise(title));
  EXPECT_TRUE(CRaiseChannel::SendRaise(title));
  EXPECT_TRUE(listener.PollRaise());  // both taken in one poll
  EXPECT_FALSE(listener.PollRaise());
}

TEST(CRaiseChannelTest, NobodyListeningIsASilentFalse) {
  const std::string title = UniqueTitle("none");
  EXPECT_FALSE(CRaiseChannel::SendRaise(title));
  CRaiseChannel listener;
  ASSERT_TRUE(listener.Listen(title));
  listener.Close();
  EXPECT_FALSE(CRaiseChannel::SendRaise(title));
  EXPECT_FALSE(listener.PollRaise());
}

TEST(CRaiseChannelTest, OneListenerPerTitle) {
  const std::string title = UniqueTitle("taken");
  CRaiseChannel first, second;
  ASSERT_TRUE(first.Listen(title));
  EXPECT_FALSE(second.Listen(title));
  EXPECT_TRUE(second.Listen(title + " other"));
}

TEST(CRaiseChannelTest, TheNameHoldsTheUserAndTheTitle) {
  const std::string name = CRaiseChannel::AddressName("Quillomar");
  EXPECT_NE(std::string::npos, name.find(std::to_string(getuid())));
  EXPECT_NE(std::string::npos, name.find("Quillomar"));
}

}  // namespace
}  // namespace zant::platform
