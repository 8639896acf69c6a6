// Musics: a stream's one playback steered by every channel made for it, its own volume,
// the loop flag and a running fade on replay; a module plays the same way at volume 100.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "AudioTestData.h"

namespace zant::test {

namespace {

class BassStream : public AudioFixture {
protected:
  void SetUp() override {
    StartAudio();
    WavShape short_tone;
    short_tone.seconds = 0.2;
    MountPak({{"music/long.ogg", MakeOgg({}, _folder.Path())},
              {"music/short.ogg", MakeOgg(short_tone, _folder.Path())},
              {"music/tune.mod", MakeMod()}});
    music = Audio().LoadMusic("music/long.ogg");
    ASSERT_NE(HandleOf(music), 0u);
  }

  music_ptr music;
};

TEST_F(BassStream, ReleasingEitherChannelStopsTheOnePlayback) {
  for (int released = 0; released < 2; ++released) {
    SCOPED_TRACE(released);
    channel_ptr channels[2] = {music->Play(kAudioOwnVolume, false, true), music->Play(kAudioOwnVolume, false, false)};
    EXPECT_EQ(HandleOf(channels[0]), HandleOf(channels[1]));
    EXPECT_TRUE(channels[1 - released]->IsPlaying());
    channels[released].reset();
    EXPECT_FALSE(channels[1 - released]->IsActive());
  }
}

TEST_F(BassStream, OwnVolumeAndItsClamps) {
  const struct {
    int set;
    int expect;
  } cases[] = {{40, 40}, {-5, 0}, {kAudioOwnVolume, 100}, {150, 150}};
  for (const auto& c : cases) {
    music->SetVolume(c.set);
    EXPECT_EQ(music->GetVolume(), c.expect) << c.set;
  }
  music->SetVolume(40);
  EXPECT_EQ(music->Play(kAudioOwnVolume, false, true)->GetVolume(), 40);
  EXPECT_EQ(music->Play(70, false, true)->GetVolume(), 70);
}

TEST_F(BassStream, PlayUndoesSpeedAndPan) {
  const channel_ptr channel = music->Play(kAudioOwnVolume, false, true);
  channel->SetSpeed(2.0f);
  channel->SetPan(-60);
  music->PlayRaw(kAudioOwnVolume, false);
  EXPECT_FLOAT_EQ(channel->GetSpeed(), 1.0f);
  EXPECT_EQ(channel->GetPan(), 0);
}

TEST_F(BassStream, RestartFalseGoesOnAndTrueStartsOver) {
  const channel_ptr channel = music->Play(kAudioOwnVolume, false, true);
  MixMs(300);
  music->PlayRaw(kAudioOwnVolume, false);
  EXPECT_NEAR(channel->GetPosition(), 0.3f, 0.001f);
  music->PlayRaw(kAudioOwnVolume, true);
  EXPECT_NEAR(channel->GetPosition(), 0.0f, 0.001f);
  EXPECT_TRUE(channel->IsPlaying());
}

TEST_F(BassStream, ReplayWithoutLoopNoLongerLoops) {
  const music_ptr short_music = Audio().LoadMusic("music/short.ogg");
  const channel_ptr looped = short_music->Play(kAudioOwnVolume, true, true);
  MixMs(500);
  EXPECT_TRUE(looped->IsPlaying());
  short_music->PlayRaw(kAudioOwnVolume, true);
  MixMs(300);
  EXPECT_FALSE(looped->IsActive());
}

// A fade still running when the music is played on is replaced by a 100 s slide towards
// the new volume, so it neither stops the music nor pulls it to the old target.
TEST_F(BassStream, ReplayReplacesARunningFade) {
  const channel_ptr channel = music->Play(kAudioOwnVolume, false, true);
  channel->Slide(0.5f, kAudioFadeOut, -101, -1.0f);
  MixMs(250);
  music->PlayRaw(80, false);
  EXPECT_TRUE(channel->IsSliding());
  MixMs(500);
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_NEAR(channel->GetVolume(), 80, 1);
}

TEST_F(BassStream, ModulePlaysAtVolumeHundred) {
  const music_ptr module = Audio().LoadMusic("music/tune.mod");
  ASSERT_NE(HandleOf(module), 0u);
  module->SetVolume(30);
  EXPECT_EQ(module->GetVolume(), 100);
  const channel_ptr channel = module->Play(kAudioOwnVolume, false, true);
  EXPECT_EQ(HandleOf(channel), HandleOf(module));
  EXPECT_TRUE(channel->IsPlaying());
  EXPECT_EQ(channel->GetVolume(), 100);
  EXPECT_GT(MixMs(50), 0.1f);
  channel->Stop();
  module->PlayRaw(kAudioOwnVolume, true);
  EXPECT_TRUE(channel->IsPlaying());
}

}  // namespace

}  // namespace zant::test
