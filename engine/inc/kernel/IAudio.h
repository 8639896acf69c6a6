// Audio (kernel::audio): loads samples and musics from files read through kernel::fs
// and sets the global volumes (0..100). Loads never fail outward: a problem is one
// warning and an inert object. Without a sound device every load is inert at once.
// Main thread only.
#pragma once

#include "kernel/IChannel.h"
#include "kernel/IMusic.h"
#include "kernel/ISound.h"

namespace zant {

class IAudio {
public:
  virtual music_ptr LoadMusic(const char* file) = 0;
  virtual sound_ptr LoadSound(const char* file) = 0;
  // Musics and streams alike.
  virtual void SetMusicVolume(int volume) = 0;
  virtual void SetSoundVolume(int volume) = 0;
  virtual int GetMusicVolume() = 0;
  virtual int GetSoundVolume() = 0;
  // Resumes the output after Pause.
  virtual void Start() = 0;
  virtual void Pause() = 0;
  // Stops every playback, then starts the output again.
  virtual void Restart() = 0;

  virtual ~IAudio() = default;
};

}  // namespace zant
