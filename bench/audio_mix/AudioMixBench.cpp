// Mixing one second of output with 32 playing channels (half resampled at 1.3 times
// their rate, slides running) against summing 32 pre-decoded float buffers of the same
// length with fixed gains. Reports the rate ratio, mixer over plain sum; the target is
// at least 0.25.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <vector>

#include "AudioFixtures.h"
#include "RatioReporter.h"
#include "platform/Backends.h"

namespace {

using namespace zant::platform;

// Both benchmarks produce one second of stereo output per iteration, in blocks of 1024 frames, and
// count frames as items so that their rates can be divided. One drives the Headless audio back end
// with looping channels, the other adds up float buffers. Clips, channels and buffers are made
// before the timed loops, and main pairs the two results by name.
constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr uint32_t kBlock = 1024;

void BM_MixerOneSecond(benchmark::State& state) {
  auto audio = CreateAudio(Backend::Headless);
  if (!audio->Init(kAudioNoSoundDevice, kRate)) {
    state.SkipWithError("no mixer");
    return;
  }
  std::vector<AudioHandle> channels;
  for (int i = 0; i < kChannels; ++i) {
    const zant::test::Bytes wav = zant::test::MakeSineWav(220 + 20 * i, 2.0, kRate, 1 + i % 2);
    const AudioHandle sample = audio->SampleLoad(wav.data(), wav.size(), 1);
    const AudioHandle channel = audio->SampleGetChannel(sample, false);
    // The clip is made with a length of 2.0 s, so without looping it would run out after a few
    // iterations and later ones would mix stopped channels.
    audio->ChannelSetLoop(channel, true);
    if (i % 2 == 1) audio->ChannelSetAttribute(channel, kAttributeFrequency, 1.3f * kRate);
    audio->ChannelPlay(channel, true);
    channels.push_back(channel);
  }
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (size_t i = 0; i < channels.size(); ++i) {
      // Set back to 0.8 on each iteration, because the previous slide has moved the volume towards
      // 0.2 and a slide that starts at its own target has nothing to do.
      audio->ChannelSetAttribute(channels[i], kAttributeVolume, 0.8f);
      audio->ChannelSlideAttribute(channels[i], kAttributeVolume, 0.2f, 2000);
      audio->ChannelSlideAttribute(channels[i], kAttributePan, i % 2 == 0 ? -0.5f : 0.5f, 2000);
    }
    // 43 full blocks make 44,032 frames, so the last call asks for the remaining 68.
    for (uint32_t done = 0; done < kRate; done += kBlock) {
      audio->Mix(out.data(), std::min<uint32_t>(kBlock, kRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRate);
}

void BM_PlainSumOneSecond(benchmark::State& state) {
  std::vector<std::vector<float>> buffers;
  std::vector<float> gains;
  for (int i = 0; i < kChannels; ++i) {
    buffers.push_back(zant::test::Sine(220 + 20 * i, 1.0, kRate, 2, 0.5));
    gains.push_back(0.5f + 0.01f * static_cast<float>(i));
  }
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    for (uint32_t done = 0; done < kRate; done += kBlock) {
      const uint32_t frames = std::min<uint32_t>(kBlock, kRate - done);
      // The channels are added into this buffer, so it must start from zero for each block.
      std::fill(out.begin(), out.end(), 0.0f);
      for (int c = 0; c < kChannels; ++c) {
        // done counts frames and a frame is two floats, so the second block starts at float 2048.
        // Each buffer must hold at least 88,200 floats.
        const float* in = buffers[static_cast<size_t>(c)].data() + static_cast<size_t>(done) * 2;
        const float gain = gains[static_cast<size_t>(c)];
        for (uint32_t i = 0; i < frames * 2; ++i) out[i] += in[i] * gain;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRate);
}

BENCHMARK(BM_MixerOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSumOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the functions registered above, so renaming one means changing it here
  // too.
  return zant::bench::RunRatioBenchmarks(
      argc, argv, {{"mixer rate / plain sum", "BM_MixerOneSecond", "BM_PlainSumOneSecond", 0.25}});
}
