// Runs on our own mixer (platform/audio) over SDL2 audio; no BASS library is involved.
// A sample in the mixer with its default volume, pan and speed. Handle 0 is the inert
// sample of "no sound" and of a failed load.
#pragma once

#include <memory>

#include "core/referrable.h"
#include "kernel/ISound.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

class CBassSound : public ISound, public core::referrable {
public:
  CBassSound(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle);
  ~CBassSound() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetMaxChannels(int count) override;
  int GetMaxChannels() override;
  void SetDefaults(int volume, int pan, float speed) override;
  int GetVolume() override { return _volume; }
  int GetPan() override { return _pan; }
  float GetSpeed() override { return _speed; }
  void Play(int volume, int pan, float speed, bool reuse) override;
  channel_ptr PlayChannel(int volume, bool loop, int pan, float speed, bool reuse) override;

  platform::AudioHandle GetHandle() const { return _handle; }

private:
  // Starts a playback with the markers already replaced; the channel, or 0 when none.
  platform::AudioHandle PlaySample(int volume, bool loop, int pan, float speed, bool reuse);

  std::shared_ptr<platform::IPlatformAudio> _audio;
  platform::AudioHandle _handle;
  int _volume = 100;
  int _pan = 0;
  float _speed = 1.0f;
};

}  // namespace zant::kernel_impl
