// Plays a 0.5 s 440 Hz tone through the real output and lets it run out into silence.
// Its script points SDL at the disk driver and measures what was written.
#include <chrono>
#include <cstdio>
#include <thread>

#include "AudioFixtures.h"
#include "platform/Backends.h"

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
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  audio->Free();
  return 0;
}
