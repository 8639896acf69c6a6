// Plays a 0.5 s 440 Hz tone through the real output and lets it run out into silence.
// Its script points SDL at the disk driver and measures what was written.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "AudioFixtures.h"
#include "platform/Backends.h"

namespace {

// Polls until `done`, at most 30 s; whether it came.
bool WaitFor(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

uintmax_t SizeOf(const char* path) {
  std::error_code ignored;
  const uintmax_t size = std::filesystem::file_size(path, ignored);
  return ignored ? 0 : size;
}

}  // namespace

int main() {
  using namespace zant::platform;
  auto audio = CreateAudio(Backend::Real);
  if (!audio->Init(kAudioDefaultDevice, 44100)) {
    std::fprintf(stderr, "audio_output_e2e: no output device (error %d)\n", audio->GetLastError());
    return 1;
  }
  AudioDeviceInfo info;
  if (audio->GetDeviceInfo(&info))
    std::printf("device \"%s\", driver \"%s\"\n", info.name.c_str(), info.driver.c_str());
  const zant::test::Bytes wav = zant::test::MakeSineWav(440, 0.5, 44100, 1, 0.5);
  const AudioHandle sample = audio->SampleLoad(wav.data(), wav.size(), 1);
  const AudioHandle channel = sample != 0 ? audio->SampleGetChannel(sample, false) : 0;
  if (channel == 0 || !audio->ChannelPlay(channel, true)) {
    std::fprintf(stderr, "audio_output_e2e: the tone did not start (error %d)\n", audio->GetLastError());
    return 1;
  }
  // The silence after the tone is awaited as the output's own progress, not as wall time:
  // a loaded machine's output thread writes less in a given while. First the tone has been
  // mixed whole, then the disk driver's file has grown by 0.75 s of float stereo (the
  // script measures 0.4 s of silence and a length of 1 s from the onset; a device buffer
  // of the tone may still be on its way into the file). A real device plays in real time.
  if (!WaitFor([&] { return audio->ChannelIsActive(channel) == kChannelStopped; })) {
    std::fprintf(stderr, "audio_output_e2e: the tone was still playing after 30 s\n");
    return 1;
  }
  if (const char* file = std::getenv("SDL_DISKAUDIOFILE")) {
    const uintmax_t wanted = SizeOf(file) + static_cast<uintmax_t>(0.75 * 44100) * 2 * sizeof(float);
    if (!WaitFor([&] { return SizeOf(file) >= wanted; })) {
      std::fprintf(stderr, "audio_output_e2e: the output did not run on 0.75 s past the tone within 30 s\n");
      return 1;
    }
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(750));
  }
  audio->Free();
  return 0;
}
