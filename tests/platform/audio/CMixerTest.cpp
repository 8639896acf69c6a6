/*
 * Drives the mixer through its public calls and judges the result by output level, pitch, position
 * and channel state. In the fixture's tests time moves as MixMs mixes it, so 100 ms are 4410
 * stereo frames at 44100 Hz and moments within a slide or a sound can be checked closely. Such a
 * test loads a generated WAV, gets a playback from the sample or plays the stream's own handle,
 * sets attributes, mixes and looks. The tests at the end create their mixers themselves, to cover
 * starting, freeing and the output driven by the caller.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "MixerTestBase.h"

namespace zant::test {
namespace {

using namespace zant::platform;

const double kSineRms = 0.5 / std::sqrt(2.0);  // of MakeSineWav's default amplitude

TEST_F(MixerTest, ASamplePlaysAndItsHandleIsSpentWhenItEnds) {
  const AudioHandle sample = LoadSample(MakeSineWav(440, 0.1, kRate, 1));
  ASSERT_NE(sample, 0u);
  const AudioHandle channel = PlaySample(sample);
  ASSERT_NE(channel, 0u);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
  const std::vector<float> out = MixMs(200);
  EXPECT_NEAR(Rms(out, 0, 0, 4410), kSineRms, 0.01);
  EXPECT_NEAR(Rms(out, 1, 0, 4410), kSineRms, 0.01);
  // The sound is 4410 frames long. Frame 4410 itself is not checked; from the next one on the
  // output must be exact silence.
  EXPECT_EQ(Rms(out, 0, 4411, 8820), 0.0);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
  // A spent handle is no error to ChannelIsActive, which just answers stopped, but calls that
  // change the channel refuse it.
  EXPECT_FALSE(audio->ChannelSetAttribute(channel, kAttributeVolume, 0.5f));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorHandle);
  // The spent playback is used again under a new handle.
  const AudioHandle again = PlaySample(sample);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, channel);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
}

class TakeOverTest : public MixerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TakeOverTest, AFifthPlayWithFourBusyTakesOverTheFurthestOrGetsNothing) {
  const bool reuse = GetParam();
  const AudioHandle sample = LoadSample(MakeSineWav(440, 2.0, kRate, 1), 4);
  std::vector<AudioHandle> channels;
  for (int i = 0; i < 4; ++i) {
    channels.push_back(PlaySample(sample));
    ASSERT_NE(channels.back(), 0u);
    // By the fifth request the four playbacks are 400, 300, 200 and 100 ms in, and with 2 seconds
    // of sound none of them has ended.
    MixMs(100);  // the first played is the furthest along
  }
  // The second argument asks for a free playback only, hence the negation.
  const AudioHandle fifth = audio->SampleGetChannel(sample, !reuse);
  if (!reuse) {
    EXPECT_EQ(fifth, 0u);
    EXPECT_EQ(audio->GetLastError(), kAudioErrorNoFreePlayback);
    for (AudioHandle channel : channels) EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
    return;
  }
  ASSERT_NE(fifth, 0u);
  // Taking over spends the old handle: whoever still holds it can neither change nor stop the new
  // sound, which starts from position 0.
  EXPECT_EQ(audio->ChannelIsActive(channels[0]), kChannelStopped);
  EXPECT_FALSE(audio->ChannelSetAttribute(channels[0], kAttributeVolume, 0.0f));
  EXPECT_FALSE(audio->ChannelStop(channels[0]));
  EXPECT_EQ(audio->ChannelGetPosition(fifth), 0u);
  ASSERT_TRUE(audio->ChannelPlay(fifth, true));
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(audio->ChannelIsActive(channels[i]), kChannelPlaying);
  EXPECT_EQ(audio->ChannelIsActive(fifth), kChannelPlaying);
}

INSTANTIATE_TEST_SUITE_P(Reuse, TakeOverTest, ::testing::Bool());

TEST_F(MixerTest, AVolumeSlideToMinusOneFadesOutAndStopsOnTime) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 5.0, kRate, 1)));
  ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributePan, 0.25f));
  ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributeFrequency, 30000.0f));
  // A target of -1 means fade to 0 and then stop. The level goes linearly to 0 and not on to -1:
  // after 1990 of 2000 ms it is 1 - 1990/2000 = 0.005.
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributeVolume, -1.0f, 2000));
  const std::vector<float> out = MixMs(1990);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
  EXPECT_TRUE(audio->ChannelIsSliding(channel, kAttributeVolume));
  EXPECT_NEAR(Attribute(channel, kAttributeVolume), 0.005f, 1e-3f);
  EXPECT_GT(Rms(out, 1, 0, 4410), Rms(out, 1, 80000, 87000));  // it fades
  MixMs(10);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
  EXPECT_FALSE(audio->ChannelIsSliding(channel, kAttributeVolume));
  // A fade stops the playback without spending its handle, unlike running to the end, so its pan
  // and frequency can still be read.
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributePan), 0.25f);
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributeFrequency), 30000.0f);
}

TEST_F(MixerTest, SlidesOfEachAttributeAreHalfwayAtHalfTimeAndAtTargetAtTheEnd) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 3.0, 22050, 1)));
  // Three slides run side by side on one channel. Each is linear from the current value, so at 250
  // of 500 ms the volume is 1 - 0.25 = 0.75, the frequency 22050 + 11025 = 33075 and the pan 0 -
  // 0.5 = -0.5.
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributeVolume, 0.5f, 500));
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributeFrequency, 44100.0f, 500));
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributePan, -1.0f, 500));
  MixMs(250);
  EXPECT_NEAR(Attribute(channel, kAttributeVolume), 0.75f, 1e-3f);
  EXPECT_NEAR(Attribute(channel, kAttributeFrequency), 33075.0f, 1.0f);
  EXPECT_NEAR(Attribute(channel, kAttributePan), -0.5f, 1e-3f);
  for (int attribute : {kAttributeVolume, kAttributeFrequency, kAttributePan}) {
    EXPECT_TRUE(audio->ChannelIsSliding(channel, attribute)) << attribute;
  }
  MixMs(250);
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributeVolume), 0.5f);
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributeFrequency), 44100.0f);
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributePan), -1.0f);
  for (int attribute : {kAttributeVolume, kAttributeFrequency, kAttributePan}) {
    EXPECT_FALSE(audio->ChannelIsSliding(channel, attribute)) << attribute;
  }
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
}

TEST_F(MixerTest, ASetDuringASlideKeepsItSlidingToItsTargetInTheTimeLeft) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 3.0, kRate, 1)));
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributeVolume, 0.0f, 1000));
  MixMs(500);
  // Half the slide's time is left, so it now has to fall from 1.0 to 0 in 500 ms, twice as steeply
  // as before: 250 ms later it is at 0.5, where the old slope would give 0.75.
  ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributeVolume, 1.0f));
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributeVolume), 1.0f);
  EXPECT_TRUE(audio->ChannelIsSliding(channel, kAttributeVolume));
  MixMs(250);
  EXPECT_NEAR(Attribute(channel, kAttributeVolume), 0.5f, 1e-3f);
  MixMs(250);
  EXPECT_FLOAT_EQ(Attribute(channel, kAttributeVolume), 0.0f);
  EXPECT_FALSE(audio->ChannelIsSliding(channel, kAttributeVolume));
}

TEST_F(MixerTest, AttributesAreClampedAndZeroFrequencyMeansTheSourcesOwn) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 1.0, 22050, 1)));
  struct Case {
    int attribute;
    float set;
    float expect;
  };
  // Values out of range are accepted and clamped, not refused, so each set returns true.
  const Case cases[] = {
      {kAttributeVolume, 2.5f, 1.0f},
      {kAttributeVolume, -0.5f, 0.0f},
      {kAttributePan, 1.5f, 1.0f},
      {kAttributePan, -3.0f, -1.0f},
      {kAttributePan, 0.5f, 0.5f},
      {kAttributeFrequency, 0.0f, 22050.0f},
      {kAttributeFrequency, 11025.0f, 11025.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(audio->ChannelSetAttribute(channel, c.attribute, c.set));
    EXPECT_FLOAT_EQ(Attribute(channel, c.attribute), c.expect) << c.attribute << " set " << c.set;
  }
  EXPECT_FALSE(audio->ChannelSetAttribute(channel, 99, 1.0f));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorParameter);
  // NaN compares false with every bound, so a clamp alone might let it through; it has to be
  // refused.
  EXPECT_FALSE(audio->ChannelSetAttribute(channel, kAttributeVolume, std::nanf("")));
}

TEST_F(MixerTest, DoubleFrequencyEndsAOneSecondSampleAfterHalfASecond) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 1.0, kRate, 1)));
  ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributeFrequency, 2.0f * kRate));
  // One second of sound at double speed lasts 500 ms: 490 are mixed here, so the end falls 10 ms
  // into the next block, at frame 441. The checks leave a few frames free on both sides of it.
  MixMs(490);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelPlaying);
  const std::vector<float> out = MixMs(20);
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
  EXPECT_GT(Rms(out, 0, 0, 400), 0.1);
  EXPECT_EQ(Rms(out, 0, 450, 882), 0.0);
}

// Rising zero crossings per second of the left side: the pitch heard.
double Pitch(const std::vector<float>& stereo, size_t from, size_t to, int rate) {
  int crossings = 0;
  // Starts one frame in, since each step looks back at the frame before. A sample of exactly 0
  // counts as risen, so a crossing that lands on 0 is counted once.
  for (size_t i = from + 1; i < to; ++i) {
    if (stereo[2 * (i - 1)] < 0.0f && stereo[2 * i] >= 0.0f) ++crossings;
  }
  // 440 crossings in 44100 frames at 44100 Hz give 440. The range must not be empty, or this
  // divides by 0.
  return crossings * static_cast<double>(rate) / static_cast<double>(to - from);
}

TEST_F(MixerTest, ResamplingKeepsTheLevelAndMovesThePitchWithTheFrequency) {
  struct Case {
    int source_rate;
    double speed;
    double pitch;
  };
  const Case cases[] = {{44100, 1.0, 440}, {22050, 1.0, 440}, {48000, 1.0, 440}, {8000, 1.0, 440},
                        {44100, 0.5, 220}, {22050, 1.5, 660}, {48000, 1.3, 572}};
  for (const Case& c : cases) {
    const AudioHandle sample = LoadSample(MakeSineWav(440, 2.0, c.source_rate, 1));
    const AudioHandle channel = PlaySample(sample);
    // The frequency is the rate at which source frames are read, so speed 1.5 on a 22050 Hz sound
    // raises 440 Hz to 660.
    ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributeFrequency, static_cast<float>(c.source_rate * c.speed)));
    const std::vector<float> out = MixMs(1000);
    EXPECT_NEAR(Pitch(out, 0, 44100, kRate), c.pitch, 2.0) << c.source_rate << " at " << c.speed;
    // Interpolating linearly between samples costs a little level, most at the lowest source rate:
    // about 1 percent for 440 Hz at 8000 Hz, which the 2 percent leave room for.
    EXPECT_NEAR(Rms(out, 0, 0, 44100), kSineRms, kSineRms * 0.02) << c.source_rate << " at " << c.speed;
    EXPECT_NEAR(audio->ChannelBytesToSeconds(channel, audio->ChannelGetPosition(channel)), c.speed, 0.001);
    // The sound is 2 seconds long and would still be playing, so it is freed to keep it out of the
    // next row's mix.
    ASSERT_TRUE(audio->SampleFree(sample));
  }
}

TEST_F(MixerTest, ResampledFramesAreTheLinearStepBetweenSourceFramesExactly) {
  // A ramp of 16-bit values 0, 1, 2 ... read at speeds whose steps are exact in binary:
  // each output frame is the source position times 1/32768, to the last bit, across
  // buffer refills and mix blocks, on both sides.
  std::vector<float> ramp;
  for (int n = 0; n < 20000; ++n) ramp.push_back(static_cast<float>(n) / 32767.0f);
  const AudioHandle sample = LoadSample(MakeWav(ramp, kRate, 1));
  for (double speed : {0.75, 1.25, 1.5}) {
    SCOPED_TRACE(speed);
    const AudioHandle channel = PlaySample(sample);
    ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributeFrequency, static_cast<float>(kRate * speed)));
    const std::vector<float> out = MixMs(200);
    for (size_t k = 0; k < out.size() / 2; ++k) {
      // At speed 0.75, frame 2 lies at source position 1.5, midway between samples 1 and 2, so it
      // has to be 1.5/32768.
      const float expected = static_cast<float>(speed * static_cast<double>(k)) / 32768.0f;
      ASSERT_EQ(out[2 * k], expected) << "frame " << k;
      ASSERT_EQ(out[2 * k + 1], expected) << "frame " << k;
    }
    // A playback left running would add to the next speed's output.
    ASSERT_TRUE(audio->ChannelStop(channel));
  }
}

TEST_F(MixerTest, LoopingGoesOnPastTheEndUntilClearedOnReplay) {
  const Bytes wav = MakeSineWav(440, 0.2, kRate, 2);
  const AudioHandle stream = audio->StreamCreateMemory(wav.data(), wav.size());
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(audio->ChannelSetLoop(stream, true));
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  // 500 ms are two and a half passes of the 8820-frame sound. The window from frame 17640 is the
  // start of the third pass, and the position counts within the pass, so it stays below 8820
  // frames of 4 bytes.
  const std::vector<float> looped = MixMs(500);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelPlaying);
  EXPECT_NEAR(Rms(looped, 0, 17640, 22050), kSineRms, 0.01);
  EXPECT_LT(audio->ChannelGetPosition(stream), 8820u * 4u);
  ASSERT_TRUE(audio->ChannelSetLoop(stream, false));
  // False lets the stream go on from where it is, 100 ms before the end of its pass, and with the
  // loop off it stops there.
  ASSERT_TRUE(audio->ChannelPlay(stream, false));
  MixMs(300);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
}

TEST_F(MixerTest, PanFullLeftSilencesTheRightAndKeepsTheLeftWhole) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(1000, 1.0, kRate, 1)));
  ASSERT_TRUE(audio->ChannelSetAttribute(channel, kAttributePan, -1.0f));
  const std::vector<float> out = MixMs(500);
  EXPECT_NEAR(Rms(out, 0, 0, 22050), kSineRms, kSineRms * 0.01);
  EXPECT_EQ(Rms(out, 1, 0, 22050), 0.0);
}

TEST_F(MixerTest, PauseFreezesPositionsAndSlidesUntilStart) {
  const AudioHandle channel = PlaySample(LoadSample(MakeSineWav(440, 3.0, kRate, 1)));
  ASSERT_TRUE(audio->ChannelSlideAttribute(channel, kAttributeVolume, 0.0f, 1000));
  MixMs(300);
  const uint64_t position = audio->ChannelGetPosition(channel);
  const float volume = Attribute(channel, kAttributeVolume);
  // Pause holds the mixer as a whole. Mixing goes on giving silence, but no playback or slide
  // moves, so position and volume can be compared for equality.
  ASSERT_TRUE(audio->Pause());
  const std::vector<float> paused = MixMs(1000);
  EXPECT_EQ(Rms(paused, 0, 0, 44100), 0.0);
  EXPECT_EQ(audio->ChannelGetPosition(channel), position);
  EXPECT_EQ(Attribute(channel, kAttributeVolume), volume);
  EXPECT_TRUE(audio->ChannelIsSliding(channel, kAttributeVolume));
  ASSERT_TRUE(audio->Start());
  const std::vector<float> resumed = MixMs(100);
  EXPECT_GT(Rms(resumed, 0, 0, 4410), 0.1);
  EXPECT_GT(audio->ChannelGetPosition(channel), position);
}

TEST_F(MixerTest, ChannelPauseResumeAndStopAnswerTheirStates) {
  const Bytes wav = MakeSineWav(440, 1.0, kRate, 1);
  const AudioHandle stream = audio->StreamCreateMemory(wav.data(), wav.size());
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  MixMs(100);
  ASSERT_TRUE(audio->ChannelPause(stream));
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelPaused);
  const uint64_t position = audio->ChannelGetPosition(stream);
  MixMs(100);
  EXPECT_EQ(audio->ChannelGetPosition(stream), position);
  ASSERT_TRUE(audio->ChannelPlay(stream, false));
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelPlaying);
  MixMs(100);
  EXPECT_GT(audio->ChannelGetPosition(stream), position);
  ASSERT_TRUE(audio->ChannelStop(stream));
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
  EXPECT_FALSE(audio->ChannelPause(stream));
  // A stream that ran to its end starts over when played again.
  ASSERT_TRUE(audio->ChannelPlay(stream, false));
  MixMs(1100);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
  ASSERT_TRUE(audio->ChannelPlay(stream, false));
  MixMs(100);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelPlaying);
  // The whole sound is 88200 bytes. Starting over, 100 ms bring the position to about 8820, well
  // under the half used as the limit.
  EXPECT_LT(audio->ChannelGetPosition(stream), 44100u);
}

TEST_F(MixerTest, PositionsAreBytesOfSixteenBitFramesAtTheSourcesOwnRate) {
  const Bytes wav = MakeSineWav(440, 2.0, 22050, 2);
  const AudioHandle stream = audio->StreamCreateMemory(wav.data(), wav.size());
  AudioChannelInfo info;
  ASSERT_TRUE(audio->ChannelGetInfo(stream, &info));
  EXPECT_EQ(info.frequency, 22050);
  EXPECT_EQ(info.channels, 2);
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  MixMs(500);
  const uint64_t position = audio->ChannelGetPosition(stream);
  // 500 ms at 22050 Hz are 11025 frames of 4 bytes, though the output ran through 22050 frames
  // meanwhile. The 8 bytes allowed are two frames.
  EXPECT_NEAR(static_cast<double>(position), 11025.0 * 4, 8.0);
  EXPECT_NEAR(audio->ChannelBytesToSeconds(stream, position), 0.5, 1e-3);
  EXPECT_EQ(audio->ChannelSecondsToBytes(stream, 1.5), 33075u * 4);
  ASSERT_TRUE(audio->ChannelSetPosition(stream, audio->ChannelSecondsToBytes(stream, 1.5)));
  EXPECT_EQ(audio->ChannelGetPosition(stream), 33075u * 4);
  // 10 seconds lie past the 2-second end: the seek is refused, not clamped, and the position stays
  // where it was.
  EXPECT_FALSE(audio->ChannelSetPosition(stream, 10u * 22050 * 4));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorPosition);
  EXPECT_EQ(audio->ChannelGetPosition(stream), 33075u * 4);
  MixMs(100);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelPlaying);
}

TEST_F(MixerTest, GlobalVolumesScaleTheirOwnKindOnly) {
  const AudioHandle sample = PlaySample(LoadSample(MakeSineWav(440, 1.0, kRate, 1)));
  ASSERT_NE(sample, 0u);
  audio->SetGlobalVolume(kGlobalSampleVolume, 5000);
  // The scale ends at 10000, full volume, so 20000 is held to it, just as -5 becomes 0 further
  // down. The 5000 above halves the sample's level.
  audio->SetGlobalVolume(kGlobalStreamVolume, 20000);
  EXPECT_EQ(audio->GetGlobalVolume(kGlobalSampleVolume), 5000);
  EXPECT_EQ(audio->GetGlobalVolume(kGlobalStreamVolume), 10000);
  EXPECT_EQ(audio->GetGlobalVolume(kGlobalModuleVolume), 10000);
  EXPECT_NEAR(Rms(MixMs(200), 0, 0, 8820), kSineRms / 2, 0.005);
  // The sample is still playing and would add to the stream's level, so it is muted; the stream
  // then coming through at full level shows that the volumes are separate.
  audio->SetGlobalVolume(kGlobalSampleVolume, 0);
  const Bytes wav = MakeSineWav(440, 1.0, kRate, 1);
  const AudioHandle stream = audio->StreamCreateMemory(wav.data(), wav.size());
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  audio->SetGlobalVolume(kGlobalStreamVolume, -5);
  EXPECT_EQ(audio->GetGlobalVolume(kGlobalStreamVolume), 0);
  audio->SetGlobalVolume(kGlobalStreamVolume, 10000);
  EXPECT_NEAR(Rms(MixMs(200), 0, 0, 8820), kSineRms, 0.005);
}

TEST_F(MixerTest, StopEndsEveryPlaybackAndSilencesUntilStart) {
  const AudioHandle sample = LoadSample(MakeSineWav(440, 2.0, kRate, 1));
  const AudioHandle a = PlaySample(sample);
  const AudioHandle b = PlaySample(sample);
  ASSERT_TRUE(audio->Stop());
  EXPECT_EQ(audio->ChannelIsActive(a), kChannelStopped);
  EXPECT_EQ(audio->ChannelIsActive(b), kChannelStopped);
  // A playback started while the output is stopped is accepted and waits: it is silent here and
  // heard after Start.
  const AudioHandle c = PlaySample(sample);
  EXPECT_EQ(Rms(MixMs(100), 0, 0, 4410), 0.0);
  ASSERT_TRUE(audio->Start());
  EXPECT_GT(Rms(MixMs(100), 0, 0, 4410), 0.1);
  EXPECT_EQ(audio->ChannelIsActive(c), kChannelPlaying);
}

TEST_F(MixerTest, FreeingASampleSpendsItsPlaybacks) {
  const AudioHandle sample = LoadSample(MakeSineWav(440, 2.0, kRate, 1));
  const AudioHandle channel = PlaySample(sample);
  ASSERT_TRUE(audio->SampleFree(sample));
  EXPECT_EQ(audio->ChannelIsActive(channel), kChannelStopped);
  EXPECT_EQ(audio->SampleGetChannel(sample, false), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorHandle);
  EXPECT_EQ(Rms(MixMs(100), 0, 0, 4410), 0.0);
}

TEST_F(MixerTest, SampleInfoAnswersTheRateAndSetsTheLimit) {
  const AudioHandle sample = LoadSample(MakeSineWav(440, 0.5, 22050, 2), 3);
  AudioSampleInfo info;
  ASSERT_TRUE(audio->SampleGetInfo(sample, &info));
  EXPECT_EQ(info.frequency, 22050);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.max_playbacks, 3);
  info.max_playbacks = 1;
  ASSERT_TRUE(audio->SampleSetInfo(sample, info));
  ASSERT_NE(PlaySample(sample), 0u);
  // With the limit at 1 and that one playing, asking for a free playback only has to fail.
  EXPECT_EQ(audio->SampleGetChannel(sample, true), 0u);
  info.max_playbacks = 0;
  EXPECT_FALSE(audio->SampleSetInfo(sample, info));
  EXPECT_EQ(audio->SampleLoad(nullptr, 0, 0), 0u);
}

TEST_F(MixerTest, AFreedMemoryStreamIsOutOfTheMixBeforeItsDataGoes) {
  auto wav = std::make_unique<Bytes>(MakeSineWav(440, 1.0, kRate, 1));
  const AudioHandle stream = audio->StreamCreateMemory(wav->data(), wav->size());
  ASSERT_TRUE(audio->ChannelPlay(stream, true));
  MixMs(50);
  ASSERT_TRUE(audio->StreamFree(stream));
  // Destroyed straight after StreamFree, so a mix that still read these bytes would be a use after
  // free.
  wav.reset();
  EXPECT_EQ(Rms(MixMs(50), 0, 0, 2205), 0.0);
  EXPECT_EQ(audio->ChannelIsActive(stream), kChannelStopped);
  EXPECT_FALSE(audio->StreamFree(stream));
}

TEST(MixerDeviceTest, WithoutAnOutputTheDefaultDeviceFailsAndNoSoundWorks) {
  auto audio = platform::CreateAudio(platform::Backend::Headless);
  EXPECT_EQ(audio->SampleLoad("x", 1, 1), 0u);
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotStarted);
  EXPECT_FALSE(audio->Init(kAudioDefaultDevice, 44100));
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNoDevice);
  // The failed Init leaves the mixer unstarted, so another device can be tried; once it has
  // started, a second Init is refused.
  ASSERT_TRUE(audio->Init(kAudioNoSoundDevice, 44100));
  EXPECT_FALSE(audio->Init(kAudioNoSoundDevice, 44100));
  AudioDeviceInfo info;
  ASSERT_TRUE(audio->GetDeviceInfo(&info));
  EXPECT_EQ(info.name, "No sound");
  EXPECT_TRUE(audio->SetBufferLength(1000));
  EXPECT_EQ(audio->GetBufferLength(), 1000);
  EXPECT_FALSE(audio->SetBufferLength(0));
  EXPECT_EQ(audio->GetBufferLength(), 1000);
  audio->Free();
  EXPECT_FALSE(audio->Start());
  EXPECT_EQ(audio->GetLastError(), kAudioErrorNotStarted);
  // Filled with 1.0 so that the zeros below can only have been written by Mix, which gives silence
  // even after Free.
  std::vector<float> out(20, 1.0f);
  audio->Mix(out.data(), 10);
  for (float v : out) EXPECT_EQ(v, 0.0f);
}

// The driven output stands in for a device on either back end: the mixer opens it as
// one, and only the caller's Mix moves playbacks on.
class DrivenOutputTest : public ::testing::TestWithParam<platform::Backend> {};

TEST_P(DrivenOutputTest, OpensLikeADeviceAndMixesOnlyWhenCalled) {
  // The second argument asks for the driven output, which lets kAudioDefaultDevice open even on
  // the headless back end, where it fails otherwise.
  auto audio = platform::CreateAudio(GetParam(), true);
  ASSERT_TRUE(audio->Init(kAudioDefaultDevice, 44100));
  AudioDeviceInfo info;
  ASSERT_TRUE(audio->GetDeviceInfo(&info));
  EXPECT_EQ(info.name, "Driven output");
  EXPECT_EQ(info.driver, "mixed by the caller");

  const Bytes wav = MakeSineWav(440, 0.5, 44100, 1);
  const AudioHandle sample = audio->SampleLoad(wav.data(), wav.size(), 1);
  ASSERT_NE(sample, 0u);
  const AudioHandle channel = audio->SampleGetChannel(sample, false);
  ASSERT_TRUE(audio->ChannelPlay(channel, true));
  // A device's thread would have moved the playback on by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(audio->ChannelGetPosition(channel), 0u);

  std::vector<float> out(441 * 2);
  audio->Mix(out.data(), 441);
  EXPECT_NEAR(Rms(out, 0, 0, 441), kSineRms, 0.02);
  EXPECT_NEAR(Rms(out, 1, 0, 441), kSineRms, 0.02);
  EXPECT_EQ(audio->ChannelGetPosition(channel), 441u * 2);
  audio->Free();
}

INSTANTIATE_TEST_SUITE_P(EitherBackEnd, DrivenOutputTest,
                         ::testing::Values(platform::Backend::Headless, platform::Backend::Real));

}  // namespace
}  // namespace zant::test
