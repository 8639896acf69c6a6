// A mixer without a device at 44100 Hz, driven by Mix in blocks of known size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AudioFixtures.h"
#include "platform/Backends.h"

namespace zant::test {

class MixerTest : public ::testing::Test {
protected:
  static constexpr int kRate = 44100;
  static constexpr uint32_t kBlock = 441;  // 10 ms

  void SetUp() override {
    audio = platform::CreateAudio(platform::Backend::Headless);
    ASSERT_TRUE(audio->Init(platform::kAudioNoSoundDevice, kRate));
  }

  // Mixes `ms` milliseconds in 10 ms blocks and answers the stereo output.
  std::vector<float> MixMs(int ms) {
    std::vector<float> out(static_cast<size_t>(ms) * kRate / 1000 * 2);
    for (size_t done = 0; done < out.size() / 2; done += kBlock) {
      const uint32_t frames = static_cast<uint32_t>(std::min<size_t>(kBlock, out.size() / 2 - done));
      audio->Mix(out.data() + done * 2, frames);
    }
    return out;
  }

  platform::AudioHandle LoadSample(const Bytes& wav, int max_playbacks = 4) {
    return audio->SampleLoad(wav.data(), wav.size(), max_playbacks);
  }

  // A playing channel of the sample.
  platform::AudioHandle PlaySample(platform::AudioHandle sample, bool only_new = false) {
    const platform::AudioHandle channel = audio->SampleGetChannel(sample, only_new);
    if (channel != 0) audio->ChannelPlay(channel, true);
    return channel;
  }

  float Attribute(platform::AudioHandle channel, int attribute) {
    float value = -999.0f;
    audio->ChannelGetAttribute(channel, attribute, &value);
    return value;
  }

  std::unique_ptr<platform::IPlatformAudio> audio;
};

}  // namespace zant::test
