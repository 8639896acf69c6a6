#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "AudioFixtures.h"
#include "platform/audio/CMixer.h"

namespace zant::test {
namespace {

using namespace zant::platform;

// An output whose own thread calls Mix as fast as it can, as a device's thread would.
class ThreadOutput final : public IAudioOutput {
public:
  explicit ThreadOutput(std::atomic<int>* loud_blocks) : loud_blocks_(loud_blocks) {}
  ~ThreadOutput() override { Close(); }
  bool Open(int, MixFunction mix, std::string*) override {
    running_ = true;
    thread_ = std::thread([this, mix] {
      std::vector<float> block(256 * 2);
      while (running_) {
        mix(block.data(), 256);
        if (block[0] != 0.0f || block[100] != 0.0f) ++*loud_blocks_;
      }
    });
    return true;
  }
  void Close() override {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  std::string DeviceName() const override { return "threaded"; }
  std::string DriverName() const override { return "test"; }

private:
  std::atomic<int>* loud_blocks_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};

TEST(MixerThreadTest, StreamsAndSamplesFreedWhileTheOutputMixesAreOutOfTheMixAtOnce) {
  std::atomic<int> loud_blocks{0};
  CMixer mixer(std::make_unique<ThreadOutput>(&loud_blocks));
  ASSERT_TRUE(mixer.Init(kAudioDefaultDevice, 44100));
  AudioDeviceInfo info;
  ASSERT_TRUE(mixer.GetDeviceInfo(&info));
  EXPECT_EQ(info.name, "threaded");
  EXPECT_EQ(info.driver, "test");
  for (int round = 0; round < 200; ++round) {
    // The stream reads this copy in place, so freeing it too early would show under ASan.
    auto wav = std::make_unique<Bytes>(MakeSineWav(440, 1.0, 22050, 1 + round % 2));
    const AudioHandle stream = mixer.StreamCreateMemory(wav->data(), wav->size());
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(mixer.ChannelPlay(stream, true));
    const AudioHandle sample = mixer.SampleLoad(wav->data(), wav->size(), 2);
    const AudioHandle channel = mixer.SampleGetChannel(sample, false);
    // The output mixes faster than real time, so the playback may already be over.
    mixer.ChannelPlay(channel, true);
    mixer.ChannelSlideAttribute(channel, kAttributeVolume, -1.0f, 5);
    std::this_thread::yield();
    if (round == 0) {
      // Once at least, the output must be heard mixing what was just played.
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (loud_blocks.load() == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    }
    ASSERT_TRUE(mixer.StreamFree(stream));
    wav.reset();
    ASSERT_TRUE(mixer.SampleFree(sample));
  }
  mixer.Free();
  EXPECT_GT(loud_blocks.load(), 0);
}

}  // namespace
}  // namespace zant::test
