// Runs on our own mixer (platform/audio) over SDL2 audio; no BASS library is involved.
// The audio system (kernel::audio) over the platform mixer. Without a device it runs in
// "no sound" mode: the mixer is opened on its silent device (or not at all when sound
// is disabled) and every load answers an inert object without reading the file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IAudio.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/audio/IAudioManager.h"
#include "platform/audio/IPlatformAudio.h"

namespace zant::kernel_impl {

class CBassAudio24 : public IAudio,
                     public core::singleton_provider<CBassAudio24, IAudioManager>,
                     public core::singleton<CBassAudio24> {
public:
  using Desc = AudioPartDesc;

  CBassAudio24(const Desc& desc, std::unique_ptr<platform::IPlatformAudio> audio);
  ~CBassAudio24() override;

  // IAudio
  music_ptr LoadMusic(const char* file) override;
  sound_ptr LoadSound(const char* file) override;
  void SetMusicVolume(int volume) override;
  void SetSoundVolume(int volume) override;
  int GetMusicVolume() override;
  int GetSoundVolume() override;
  void Start() override;
  void Pause() override;
  void Restart() override;

  // IAudioManager
  core::singleton_ptr<IAudio> GetAudio() override;

  bool IsNoSound() const { return _no_sound; }
  // Mixes frames through a driven output (out: 2 × frames floats, or null); false when
  // the output is a device that mixes by itself.
  bool MixDriven(uint32_t frames, float* out);

private:
  // The music of a packed file, or of a disk file read whole (music in memory).
  music_ptr LoadMusicFromMemory(const char* file);
  // The music of a disk file that the mixer opens itself.
  music_ptr LoadMusicFromDisk(const char* file);
  music_ptr InertMusic() const;

  bool _no_sound;
  int _max_channels;
  bool _music_in_memory;
  bool _driven;
  std::vector<float> _discarded;  // where a driven mix goes when the caller keeps none
  // Shared with every sample, music and channel handed out, so none outlives the mixer.
  std::shared_ptr<platform::IPlatformAudio> _audio;
};

// Creates the audio singleton over audio (owned from here on); the empty value when audio
// is null or no object could be made.
core::singleton_ptr<IAudioManager> CreateBassAudio(const AudioPartDesc& desc,
                                                   std::unique_ptr<platform::IPlatformAudio> audio);
// The same over the mixer of desc.backend (Headless has no output device), or over a
// driven output when desc.driven.
core::singleton_ptr<IAudioManager> CreateBassAudio(const AudioPartDesc& desc);

}  // namespace zant::kernel_impl
