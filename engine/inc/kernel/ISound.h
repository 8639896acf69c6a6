// A sample loaded into memory, with its own default volume, pan and speed and a limit
// of simultaneous playbacks. When every playback is busy, a play with reuse takes over
// the one furthest along; without reuse it makes no sound. The inert sample of a failed
// load does nothing (volume 100, pan 0, speed 1.0, max channels 0).
#pragma once

#include "core/referrable.h"
#include "kernel/AudioMarkers.h"
#include "kernel/IChannel.h"

namespace zant {

class ISound : public core::IReferrable {
public:
  virtual void SetMaxChannels(int count) = 0;
  virtual int GetMaxChannels() = 0;
  // kAudioOwnVolume → 100 and a negative volume → 0 (no upper bound); kAudioOwnPan → 0,
  // other pans clamped to −100..100; kAudioOwnSpeed → 1.0, other speeds at least 0.01.
  virtual void SetDefaults(int volume, int pan, float speed) = 0;
  virtual int GetVolume() = 0;
  virtual int GetPan() = 0;
  virtual float GetSpeed() = 0;
  // The markers (kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed) take the sample's defaults.
  virtual void Play(int volume, int pan, float speed, bool reuse) = 0;
  // Never null: an inert channel when no playback was had.
  virtual channel_ptr PlayChannel(int volume, bool loop, int pan, float speed, bool reuse) = 0;
};

using sound_ptr = core::ref_ptr<ISound>;

}  // namespace zant
