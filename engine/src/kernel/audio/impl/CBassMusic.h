// Runs on our own mixer (platform/audio) over SDL2 audio and libxmp; no BASS library is involved.
// A module music over its mixer handle, or, with handle 0, the inert music of "no sound"
// and of a failed load. A module plays its one playback as a stream does, at volume 100.
#pragma once

#include <memory>

#include "core/referrable.h"
#include "kernel/IMusic.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

class CBassMusic : public IMusic, public core::referrable {
public:
  CBassMusic(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle);
  ~CBassMusic() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetVolume(int) override {}
  int GetVolume() override { return 100; }
  void PlayRaw(int volume, bool restart) override;
  channel_ptr Play(int volume, bool loop, bool restart) override;

  platform::AudioHandle GetHandle() const { return _handle; }

private:
  std::shared_ptr<platform::IPlatformAudio> _audio;
  platform::AudioHandle _handle;
};

}  // namespace zant::kernel_impl
