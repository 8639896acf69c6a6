// The wheel sum the pump collects between two mouse polls.
#include "platform/input/sdl/SdlWheel.h"

#include <gtest/gtest.h>

namespace {

using namespace zant::platform;

TEST(SdlWheel, SumsStepsUntilTakenAndStartsAgain) {
  TakeSdlWheel();
  AddSdlWheel(1, false);
  AddSdlWheel(2, false);
  AddSdlWheel(1, true);  // SDL negated it: the user rolled down
  EXPECT_EQ(TakeSdlWheel(), 240);
  EXPECT_EQ(TakeSdlWheel(), 0);
  AddSdlWheel(-3, false);
  EXPECT_EQ(TakeSdlWheel(), -360);
}

TEST(SdlWheel, AFloodOfStepsDoesNotOverflow) {
  TakeSdlWheel();
  for (int i = 0; i < 100; ++i) AddSdlWheel(1 << 28, false);
  EXPECT_GT(TakeSdlWheel(), 0);
  for (int i = 0; i < 100; ++i) AddSdlWheel(1 << 28, true);
  EXPECT_LT(TakeSdlWheel(), 0);
}

}  // namespace
