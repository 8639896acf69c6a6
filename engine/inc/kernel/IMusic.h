// A music: a stream decoded while it plays, or a module. It has one playback, which
// every Play restarts or continues. The inert music of a failed load does nothing,
// answers volume 100 and plays an inert channel.
#pragma once

#include "core/referrable.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IChannel.h"

namespace zant {

class IMusic : public core::IReferrable {
public:
  // kAudioOwnVolume → 100, a negative volume → 0. A module keeps 100.
  virtual void SetVolume(int volume) = 0;
  virtual int GetVolume() = 0;
  // kAudioOwnVolume plays at the music's own volume; restart false goes on from where
  // the playback stands.
  virtual void PlayRaw(int volume, bool restart) = 0;
  // Never null: an inert channel when the music cannot play.
  virtual channel_ptr Play(int volume, bool loop, bool restart) = 0;
};

using music_ptr = core::ref_ptr<IMusic>;

}  // namespace zant
