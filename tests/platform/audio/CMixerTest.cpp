#include <gtest/gtest.h>

#include <cmath>

#include "MixerTestBase.h"

namespace zant::test {
namespace {

using namespace zant::platform;

TEST_F(MixerTest, ASamplePlaysAndItsHandleIsSpentWhenItEnds) {
  const AudioHandle sample = LoadSample(MakeSineWav(440, 0.1, kRate, 1));
  ASSERT_NE(sample, 0u);
  const AudioHandle channel = PlaySample(sample);
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
  const std::vector<float> out = MixMs(200);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(Rms(out, 0, 4411, 8820), 0.0);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
  EXPECT_FALSE(audio->ChannelSetAttribute(channel, kAttributeVolume, 0.5f));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorHandle);
}

}  // namespace
}  // namespace zant::test
