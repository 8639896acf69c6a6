// Runs on our own mixer (platform/audio) over SDL2 audio; no BASS library is involved.
// A playback over a mixer channel handle: a sample's playback, or a stream's or a
// module's own handle. Handle 0 is the inert channel. Destroying it stops the playback.
#pragma once

#include <memory>

#include "core/referrable.h"
#include "kernel/IChannel.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

class CBassChannel : public IChannel, public core::referrable {
public:
  CBassChannel(std::shared_ptr<platform::IPlatformAudio> audio, platform::AudioHandle handle);
  ~CBassChannel() override;

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  void SetVolume(int volume) override;
  void SetPan(int pan) override;
  void SetSpeed(float speed) override;
  int GetVolume() override;
  int GetPan() override;
  float GetSpeed() override;
  float GetPosition() override;
  void SetPosition(float seconds) override;
  void Pause() override;
  void Resume() override;
  void Stop() override;
  bool IsActive() override;
  bool IsPlaying() override;
  void Slide(float seconds, int volume, int pan, float speed) override;
  bool IsSliding() override;

  platform::AudioHandle GetHandle() const { return _handle; }
  // True once after the mixer's decoder met data it could not decode while mixing this
  // playback; false for the inert channel.
  bool HadDecodeError();

private:
  std::shared_ptr<platform::IPlatformAudio> _audio;
  platform::AudioHandle _handle;
};

}  // namespace zant::kernel_impl
