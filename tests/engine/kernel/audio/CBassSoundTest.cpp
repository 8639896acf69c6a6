// Samples: defaults and their clamps, the markers, and the playback limit with and
// without reuse.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "AudioTestData.h"

namespace zant::test {

namespace {

// Each test gets a one-second tone with room for four playbacks at once, the number that PlayFour
// below fills exactly.
class BassSound : public AudioFixture {
protected:
  void SetUp() override {
    kernel_impl::AudioPartDesc desc;
    desc.max_channels = 4;
    StartAudio(desc);
    sound = Audio().LoadSound(Write("tone.wav", MakeWav({})).c_str());
    ASSERT_NE(HandleOf(sound), 0u);
  }

  // Plays once with the sample's own defaults. The caller must keep the result, since the playback
  // stops when the channel is released.
  channel_ptr PlayOwn(bool reuse) {
    return sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, reuse);
  }

  sound_ptr sound;
};

TEST_F(BassSound, SetDefaultsClamps) {
  struct Case {
    int volume, pan;
    float speed;
    int expect_volume, expect_pan;
    float expect_speed;
  };
  // Volume has a lower bound of 0, pan is held within -100 and 100, and speed is at least 0.01.
  // The second case passes the three markers, which bring back 100, 0 and 1.0.
  const Case cases[] = {
      {-5, 150, 0.001f, 0, 100, 0.01f},   {kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, 100, 0, 1.0f},
      {250, 0, 1.0f, 250, 0, 1.0f},  // no upper bound on the volume
      {40, -150, -1.0f, 40, -100, 0.01f}, {0, -100, 3.5f, 0, -100, 3.5f},
      {-100, -201, -202.5f, 0, 0, 0.01f},  // only the exact markers count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan << " " << c.speed);
    sound->SetDefaults(c.volume, c.pan, c.speed);
    EXPECT_EQ(sound->GetVolume(), c.expect_volume);
    EXPECT_EQ(sound->GetPan(), c.expect_pan);
    EXPECT_FLOAT_EQ(sound->GetSpeed(), c.expect_speed);
  }
}

TEST_F(BassSound, MarkersTakeTheDefaults) {
  sound->SetDefaults(30, -50, 2.0f);
  // The markers resolve to the defaults set just above; the explicit values of the second playback
  // win over them.
  const channel_ptr own = PlayOwn(true);
  EXPECT_EQ(own->GetVolume(), 30);
  EXPECT_EQ(own->GetPan(), -50);
  EXPECT_FLOAT_EQ(own->GetSpeed(), 2.0f);
  const channel_ptr given = sound->PlayChannel(70, false, 20, 0.5f, true);
  EXPECT_EQ(given->GetVolume(), 70);
  EXPECT_EQ(given->GetPan(), 20);
  EXPECT_FLOAT_EQ(given->GetSpeed(), 0.5f);
}

TEST_F(BassSound, SpeedTwoEndsAOneSecondSampleAfterHalfASecond) {
  const channel_ptr channel = sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, 2.0f, true);
  // At speed 2 the sample lasts 500 ms: it still plays after 490 ms and has ended after 510 ms.
  MixMs(490);
  EXPECT_TRUE(channel->IsPlaying());
  MixMs(20);
  EXPECT_FALSE(channel->IsActive());
  // The finished playback's handle is refused: nothing steers it any more.
  channel->SetVolume(50);
  EXPECT_EQ(channel->GetVolume(), 0);
}

TEST_F(BassSound, LoopingSamplePlaysOn) {
  const channel_ptr channel = sound->PlayChannel(kAudioOwnVolume, true, kAudioOwnPan, kAudioOwnSpeed, true);
  // Half a second longer than the sample, so only a loop can still be playing.
  MixMs(1500);
  EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(BassSound, MaxChannelsReadsBack) {
  EXPECT_EQ(sound->GetMaxChannels(), 4);
  sound->SetMaxChannels(2);
  EXPECT_EQ(sound->GetMaxChannels(), 2);
}

// Four playbacks of a sample with max 4, each started 10 ms after the one before.
class BassSoundTakeOver : public BassSound {
protected:
  std::vector<channel_ptr> PlayFour() {
    std::vector<channel_ptr> channels;
    for (int i = 0; i < 4; ++i) {
      channels.push_back(PlayOwn(true));
      // Spreads the positions: at the end the four stand at about 40, 30, 20 and 10 ms, so the
      // first is clearly furthest along.
      MixMs(10);
    }
    return channels;
  }
};

TEST_F(BassSoundTakeOver, WithReuseTheFifthTakesOverTheFurthestAlong) {
  const std::vector<channel_ptr> four = PlayFour();
  const float second_position = four[1]->GetPosition();
  const channel_ptr fifth = PlayOwn(true);
  EXPECT_TRUE(fifth->IsPlaying());
  EXPECT_NEAR(fifth->GetPosition(), 0.0f, 1e-6);
  // The first was furthest along: its handle no longer steers anything.
  EXPECT_FALSE(four[0]->IsActive());
  // Must have no effect. If the old handle still reached the playback that took its place, the
  // fifth would read 10 and not 100.
  four[0]->SetVolume(10);
  EXPECT_EQ(fifth->GetVolume(), 100);
  // Nothing was mixed in between, so the position must be unchanged.
  EXPECT_FLOAT_EQ(four[1]->GetPosition(), second_position);
  for (size_t i = 1; i < four.size(); ++i) EXPECT_TRUE(four[i]->IsPlaying()) << i;
}

TEST_F(BassSoundTakeOver, WithoutReuseTheFifthIsSilentAndInert) {
  const std::vector<channel_ptr> four = PlayFour();
  const channel_ptr fifth = PlayOwn(false);
  ASSERT_TRUE(fifth);
  // With reuse off a full sample refuses the fifth playback: the caller gets an object with handle
  // 0, and the other four go on.
  EXPECT_EQ(HandleOf(fifth), 0u);
  EXPECT_FALSE(fifth->IsActive());
  EXPECT_FLOAT_EQ(fifth->GetSpeed(), 1.0f);
  EXPECT_EQ(fifth->GetVolume(), 0);
  for (const channel_ptr& channel : four) EXPECT_TRUE(channel->IsPlaying());
  // Play without a channel object is just as silent.
  sound->Play(kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, false);
  for (const channel_ptr& channel : four) EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(BassSound, ReleasingTheChannelStopsThePlayback) {
  channel_ptr channel = PlayOwn(true);
  // Copied first, because the channel object that knows it is gone after the reset.
  const platform::AudioHandle handle = HandleOf(channel);
  channel.reset();
  EXPECT_EQ(Mixer().ChannelIsActive(handle), platform::kChannelStopped);
}

TEST_F(BassSound, PlayWithoutAChannelSounds) {
  // No channel is held here, yet the sound must keep playing through the mix.
  sound->Play(kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, true);
  EXPECT_GT(MixMs(20), 0.1f);
}

}  // namespace

}  // namespace zant::test
