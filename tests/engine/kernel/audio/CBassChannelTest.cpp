// Channels: attributes as the engine's integers, slides, pause and positions.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "AudioTestData.h"

namespace zant::test {

namespace {

// Each test starts with a looped one-second tone at volume 100, pan 0 and speed 1, already playing
// but not yet mixed. The expected numbers below count from there.
class BassChannel : public AudioFixture {
protected:
  void SetUp() override {
    StartAudio();
    sound = Audio().LoadSound(Write("tone.wav", MakeWav({})).c_str());
    ASSERT_NE(HandleOf(sound), 0u);
    channel = sound->PlayChannel(100, true, 0, 1.0f, true);  // looped: it never ends by itself
    ASSERT_TRUE(channel->IsPlaying());
  }

  float Attribute(int attribute) {
    // Lies outside the range of the attributes read here, so a refused read cannot pass for a real
    // value.
    float value = -999.0f;
    Mixer().ChannelGetAttribute(HandleOf(channel), attribute, &value);
    return value;
  }

  // Both members are destroyed before the base fixture stops the audio, so they are released while
  // it still runs.
  sound_ptr sound;
  channel_ptr channel;
};

// Float attributes lie just below many integers (0.29f × 100 = 28.99…); each integer
// that is set reads back as itself.
TEST_F(BassChannel, EveryVolumeAndPanReadsBackAsSet) {
  for (int volume = 0; volume <= 100; ++volume) {
    channel->SetVolume(volume);
    ASSERT_EQ(channel->GetVolume(), volume);
  }
  for (int pan = -100; pan <= 100; ++pan) {
    channel->SetPan(pan);
    ASSERT_EQ(channel->GetPan(), pan);
  }
}

TEST_F(BassChannel, FractionsStillTruncate) {
  // The values go straight to the mixer, past SetVolume and SetPan, which take whole numbers only.
  // Reading cuts toward zero: 0.295 gives 29, and -0.295 gives -29, not -30.
  const struct {
    int attribute;
    float value;
    int expect;
  } cases[] = {
      {platform::kAttributeVolume, 0.295f, 29},
      {platform::kAttributeVolume, 0.9999f, 99},
      {platform::kAttributePan, -0.295f, -29},
      {platform::kAttributePan, -0.0001f, 0},
  };
  for (const auto& c : cases) {
    Mixer().ChannelSetAttribute(HandleOf(channel), c.attribute, c.value);
    EXPECT_EQ(c.attribute == platform::kAttributeVolume ? channel->GetVolume() : channel->GetPan(), c.expect)
        << c.value;
  }
}

TEST_F(BassChannel, PanGoesToTheMixerAsAFraction) {
  channel->SetPan(-100);
  EXPECT_EQ(channel->GetPan(), -100);
  channel->SetPan(50);
  EXPECT_FLOAT_EQ(Attribute(platform::kAttributePan), 0.5f);
}

TEST_F(BassChannel, FullLeftLeavesTheRightSilent) {
  channel->SetPan(-100);
  float left = 0, right = 0;
  MixBlock(&left, &right);
  // A half-scale sine: RMS 0.5 / sqrt(2).
  EXPECT_NEAR(left, 0.3536f, 0.3536f * 0.05f);
  EXPECT_FLOAT_EQ(right, 0.0f);
}

TEST_F(BassChannel, SpeedSetsTheFrequencyFromTheSourcesOwn) {
  channel->SetSpeed(1.5f);
  // The tone's own rate times the speed: 44100 × 1.5 = 66150.
  EXPECT_FLOAT_EQ(Attribute(platform::kAttributeFrequency), 66150.0f);
  EXPECT_FLOAT_EQ(channel->GetSpeed(), 1.5f);
}

TEST_F(BassChannel, FadeOutStopsAtItsEndWithPanAndSpeedKept) {
  channel->SetPan(30);
  // Pan 500 and speed 0 are out of range and leave both as they are. The volume falls from 100
  // over 2000 ms, so it is near 50 after 1000 ms.
  channel->Slide(2.0f, kAudioFadeOut, 500, 0.0f);
  EXPECT_TRUE(channel->IsSliding());
  MixMs(1000);
  EXPECT_NEAR(channel->GetVolume(), 50, 1);
  MixMs(990);
  // 1990 ms have been mixed, one block short of the end.
  EXPECT_TRUE(channel->IsActive());
  EXPECT_EQ(channel->GetPan(), 30);
  EXPECT_FLOAT_EQ(channel->GetSpeed(), 1.0f);
  MixMs(10);  // the block that reaches 2000 ms
  EXPECT_FALSE(channel->IsActive());
}

TEST_F(BassChannel, SlideReachesHalfwayThenItsTargets) {
  // Halfway, at 250 ms, each value is midway between start and target: volume 75, pan -50, speed
  // 1.5.
  channel->Slide(0.5f, 50, -100, 2.0f);
  MixMs(250);
  EXPECT_TRUE(channel->IsSliding());
  EXPECT_NEAR(channel->GetVolume(), 75, 1);
  EXPECT_NEAR(channel->GetPan(), -50, 1);
  EXPECT_NEAR(channel->GetSpeed(), 1.5f, 0.01f);
  MixMs(250);
  EXPECT_FALSE(channel->IsSliding());
  // After the end the targets are met exactly, hence no tolerance on volume and pan.
  EXPECT_EQ(channel->GetVolume(), 50);
  EXPECT_EQ(channel->GetPan(), -100);
  EXPECT_FLOAT_EQ(channel->GetSpeed(), 2.0f);
}

// The intro fades with pan −101 and speed −1: only the volume moves.
TEST_F(BassChannel, OutOfRangePanAndSpeedKeepTheirValues) {
  channel->SetPan(20);
  channel->Slide(0.1f, 0, -101, -1.0f);
  EXPECT_FALSE(Mixer().ChannelIsSliding(HandleOf(channel), platform::kAttributePan));
  EXPECT_FALSE(Mixer().ChannelIsSliding(HandleOf(channel), platform::kAttributeFrequency));
  EXPECT_TRUE(Mixer().ChannelIsSliding(HandleOf(channel), platform::kAttributeVolume));
  MixMs(100);
  EXPECT_EQ(channel->GetVolume(), 0);
  EXPECT_EQ(channel->GetPan(), 20);
  EXPECT_TRUE(channel->IsActive());  // a slide to 0 does not stop it
}

TEST_F(BassChannel, OtherVolumesSlideNothing) {
  // None of these is a volume from 0 to 100 or the fade-out marker. Pan and speed are out of range
  // too, so nothing is left to slide.
  for (int volume : {101, -1, -99, -200}) {
    channel->Slide(1.0f, volume, 200, 0.0f);
    EXPECT_FALSE(channel->IsSliding()) << volume;
  }
}

TEST_F(BassChannel, PauseAndResume) {
  MixMs(100);
  channel->Pause();
  const float paused_at = channel->GetPosition();
  // A paused channel counts as active but not as playing; only Stop ends it.
  EXPECT_TRUE(channel->IsActive());
  EXPECT_FALSE(channel->IsPlaying());
  MixMs(100);
  EXPECT_FLOAT_EQ(channel->GetPosition(), paused_at);
  channel->Resume();
  EXPECT_TRUE(channel->IsPlaying());
  MixMs(100);
  // 100 ms at speed 1 add 0.1 s, counted from where the pause began.
  EXPECT_NEAR(channel->GetPosition(), paused_at + 0.1f, 0.001f);
  channel->Stop();
  EXPECT_FALSE(channel->IsActive());
}

TEST_F(BassChannel, PositionsInSeconds) {
  channel->SetPosition(0.25f);
  EXPECT_NEAR(channel->GetPosition(), 0.25f, 1e-4);
  MixMs(100);
  // The tone lasts one second, so 0.35 s is reached without a wrap through the loop.
  EXPECT_NEAR(channel->GetPosition(), 0.35f, 1e-3);
}

}  // namespace

}  // namespace zant::test
