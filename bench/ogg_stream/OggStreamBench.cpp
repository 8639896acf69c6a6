// Playing a 30 s Ogg Vorbis file to its end as a stream through the mixer against
// decoding the same file with plain ov_read into one buffer. Reports the rate ratio,
// stream over plain decode; the target is at least 0.9. The file is made with sox at
// start; without sox the program says so and measures nothing.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "RatioReporter.h"
#include "platform/Backends.h"
#include "platform/audio/COggBaselineDecode.h"
#include "support/TempFolder.h"

namespace {

using namespace zant::platform;

constexpr int kRate = 44100;
constexpr double kSeconds = 30.0;
constexpr uint32_t kBlock = 1024;

std::string g_path;

void BM_MixerStream(benchmark::State& state) {
  auto audio = CreateAudio(Backend::Headless);
  if (!audio->Init(kAudioNoSoundDevice, kRate)) {
    state.SkipWithError("no mixer");
    return;
  }
  std::vector<float> out(kBlock * 2);
  uint64_t frames = 0;
  for (auto _ : state) {
    const AudioHandle stream = audio->StreamCreateFile(g_path);
    if (stream == 0 || !audio->ChannelPlay(stream, true)) {
      state.SkipWithError("the stream does not play");
      return;
    }
    while (audio->ChannelIsActive(stream) == kChannelPlaying) {
      audio->Mix(out.data(), kBlock);
      benchmark::DoNotOptimize(out.data());
      frames += kBlock;
    }
    audio->StreamFree(stream);
  }
  state.SetItemsProcessed(static_cast<int64_t>(frames));
}

void BM_RawOvRead(benchmark::State& state) {
  std::vector<int16_t> pcm;
  int channels = 0;
  std::string why;
  uint64_t frames = 0;
  for (auto _ : state) {
    if (!COggBaselineDecode::DecodeFile(g_path, &pcm, &channels, &why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    benchmark::DoNotOptimize(pcm.data());
    frames += pcm.size() / static_cast<size_t>(channels);
  }
  state.SetItemsProcessed(static_cast<int64_t>(frames));
}

BENCHMARK(BM_MixerStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOvRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const zant::test::TempFolder folder;
  g_path = folder / "tune.ogg";
  if (!zant::test::MakeOggWithSox(g_path, 440.0, kSeconds, kRate, 2)) {
    std::cout << "sox is missing or cannot write Ogg Vorbis: nothing measured\n";
    return 0;
  }
  zant::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  zant::bench::PrintRatios(reporter, {{"stream rate / plain ov_read", "BM_MixerStream", "BM_RawOvRead", 0.9}});
  benchmark::Shutdown();
  return 0;
}
