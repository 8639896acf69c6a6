/*
 * Feeds one buffer to the mixer's sample, stream and module loaders, plays what they accept and
 * mixes it. CheckAudioInput builds a fresh mixer around that and answers only whether it started,
 * so input that nothing can decode still returns true.
 */
#include "tests/platform/audio/AudioMutationHarness.h"

#include "platform/Backends.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::test {

void LoadEveryWayAndMix(platform::IPlatformAudio* audio, const uint8_t* data, size_t size, std::vector<float>* out) {
  using platform::AudioHandle;
  const AudioHandle sample = audio->SampleLoad(data, size, 2);
  if (sample != 0) {
    const AudioHandle channel = audio->SampleGetChannel(sample, false);
    audio->ChannelPlay(channel, true);
  }
  const AudioHandle stream = audio->StreamCreateMemory(data, size);
  if (stream != 0) audio->ChannelPlay(stream, true);
  const AudioHandle module = audio->ModuleLoad(data, size);
  if (module != 0) audio->ChannelPlay(module, true);
  for (int i = 0; i < 5; ++i) audio->Mix(out->data(), static_cast<uint32_t>(out->size() / 2));
  // Zero is the refused handle, so only what loaded is freed, which also clears the mixer for the
  // caller's next input.
  if (sample != 0) audio->SampleFree(sample);
  if (stream != 0) audio->StreamFree(stream);
  if (module != 0) audio->ModuleFree(module);
}

bool CheckAudioInput(const uint8_t* data, size_t size) {
  const std::unique_ptr<platform::IPlatformAudio> audio = platform::CreateAudio(platform::Backend::Headless);
  if (!audio->Init(platform::kAudioNoSoundDevice, 44100)) return false;
  std::vector<float> out(512 * 2);
  LoadEveryWayAndMix(audio.get(), data, size, &out);
  return true;
}

}  // namespace zant::test
