// The media system over the music and sound caches (resources::musics, resources::sounds).
#pragma once

#include <map>
#include <set>
#include <string>

#include "core/singleton.h"
#include "kernel/ISound.h"
#include "systems/IMedia.h"
#include "systems/IMediaInternal.h"
#include "systems/media/IMediaProvider.h"
#include "systems/media/impl/MusicEntry.h"

namespace zant::engine_impl {

class CMediaSystem : public IMedia,
                     public IMediaInternal,
                     public core::singleton_provider<CMediaSystem, IMediaProvider>,
                     public core::singleton<CMediaSystem> {
public:
  CMediaSystem();
  ~CMediaSystem() override;

  // IMedia
  void PlayMusic(const std::string& alias, int fade_ms, int volume) override;
  void PauseMusic(const std::string& alias, int fade_ms) override;
  void StopMusic(const std::string& alias, int fade_ms) override;
  void SetMusicVolume(const std::string& alias, int fade_ms, int volume, int hold_ms) override;
  bool HasMusic(const std::string& alias) override;
  bool IsMusicPlaying(const std::string& alias) override;
  bool IsMusicFading(const std::string& alias) override;
  int GetMusicVolume(const std::string& alias) override;
  void PauseFades(bool pause) override;
  channel_ptr PlaySound(const std::string& alias, int volume, bool loop, int pan, float speed, const PlayParams* params,
                        bool reuse) override;
  void PlaySound(const std::string& alias, int volume, int pan, float speed, const PlayParams* params,
                 bool reuse) override;
  void PlaySound(const std::string& alias) override;
  void QueueSound(const std::string& alias) override;

  // IMediaInternal
  void Update() override;

  // IMediaProvider
  core::singleton_ptr<IMedia> GetMedia() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IMediaInternal> GetMediaInternal() override { return {this, AliveFlag()}; }

private:
  MusicEntry* Find(const std::string& alias);
  // Pause (kPaused) or stop (kStopped).
  void EndMusic(const std::string& alias, int fade_ms, int target_state);
  void SetVolume(MusicEntry& entry, int fade_ms, int volume, int hold_ms);
  // Heads for volume in the playing state, over fade_ms when fading; a music that was
  // not playing starts again from its beginning.
  static void FadeTo(MusicEntry& entry, int fade_ms, int volume, bool was_playing);
  static void CancelHold(MusicEntry& entry);
  static void Advance(MusicEntry& entry);
  // Fetches the sample and its ducking, ducks by params (or the sample's), answers it.
  sound_ptr PrepareSound(const std::string& alias, const PlayParams* params);
  void Duck(const PlayParams& params);

  std::map<std::string, MusicEntry, std::less<>> _musics;
  std::set<std::string, std::less<>> _queue;
};

// Creates the media system; the empty value when no object could be made.
core::singleton_ptr<IMediaProvider> CreateMediaSystem();

}  // namespace zant::engine_impl
