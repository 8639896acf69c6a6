// Music and sound effects by alias (engine::media), from the music and sound caches.
// Musics the system started keep an entry with their fade state until they are stopped;
// fades and holds run on the system clock. Samples play at once or once per frame from a
// queue, and a sample with music ducking fades every louder playing music down and back.
// An empty alias does nothing; queries of an alias without an entry answer false or 0.
// Volumes are 0..100; -200, -201 and -202.0 stand for the own volume, pan and speed.
// A negative time counts as 0. Main thread only.
#pragma once

#include <string>

#include "kernel/IChannel.h"
#include "resources/PlayParams.h"

namespace zant {

class IMedia {
public:
  // Starts the music (from its beginning when it was not playing) or changes its volume,
  // over fade_ms.
  virtual void PlayMusic(const std::string& alias, int fade_ms, int volume) = 0;
  virtual void PauseMusic(const std::string& alias, int fade_ms) = 0;
  // A stopped music leaves the list (after its fade, at the next Update).
  virtual void StopMusic(const std::string& alias, int fade_ms) = 0;
  // Fades a playing music to volume; with hold_ms > 0 its old volume comes back hold_ms
  // after the call, fades included. With hold_ms 0 it also restarts a paused music.
  virtual void SetMusicVolume(const std::string& alias, int fade_ms, int volume, int hold_ms) = 0;
  virtual bool HasMusic(const std::string& alias) = 0;
  // Playing or fading.
  virtual bool IsMusicPlaying(const std::string& alias) = 0;
  virtual bool IsMusicFading(const std::string& alias) = 0;
  // The current volume while playing, else 0.
  virtual int GetMusicVolume(const std::string& alias) = 0;
  // Freezes (true) or resumes (false) every running fade; holds run on.
  virtual void PauseFades(bool pause) = 0;
  // The ducking is params when given, else the sample's. Answers the playing channel,
  // which the system does not keep; empty when the cache has no sample.
  virtual channel_ptr PlaySound(const std::string& alias, int volume, bool loop, int pan, float speed,
                                const PlayParams* params, bool reuse) = 0;
  virtual void PlaySound(const std::string& alias, int volume, int pan, float speed, const PlayParams* params,
                         bool reuse) = 0;
  // The sample's own volume, pan and speed, reusing a busy playback.
  virtual void PlaySound(const std::string& alias) = 0;
  // Plays the sample as PlaySound(alias) at the next Update, once however often queued.
  virtual void QueueSound(const std::string& alias) = 0;
  virtual ~IMedia() = default;
};

}  // namespace zant
