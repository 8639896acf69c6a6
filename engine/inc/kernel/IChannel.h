// One playback of a sample, a stream or a module music, steered through a counted
// handle. Volumes are 0..100, pan −100 (left)..100, speed a factor of the source's own
// frequency, positions seconds. Releasing the last handle to a sample's channel stops it;
// every channel object of a music steers its one playback, and releasing any of them
// stops it. A channel whose playback ended or was taken over, and the inert channel of
// a failed play, do nothing and answer volume 0, pan 0, speed 1.0; the position is 0 for
// the inert channel and -1 for one that ended or was taken over, so ask IsPlaying first.
#pragma once

#include "core/referrable.h"

namespace zant {

class IChannel : public core::IReferrable {
public:
  virtual void SetVolume(int volume) = 0;
  virtual void SetPan(int pan) = 0;
  virtual void SetSpeed(float speed) = 0;
  virtual int GetVolume() = 0;
  virtual int GetPan() = 0;
  virtual float GetSpeed() = 0;
  virtual float GetPosition() = 0;
  virtual void SetPosition(float seconds) = 0;
  virtual void Pause() = 0;
  // On from the current position.
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  // Playing, stalled or paused.
  virtual bool IsActive() = 0;
  virtual bool IsPlaying() = 0;
  // Slides over the time: a volume of 0..100 is the target and kAudioFadeOut (−100) fades
  // out and stops the channel, other volumes keep it; a pan of −100..100 is the target,
  // others keep it; a speed above 0 is the target, 0 or less keeps it.
  virtual void Slide(float seconds, int volume, int pan, float speed) = 0;
  virtual bool IsSliding() = 0;
};

using channel_ptr = core::ref_ptr<IChannel>;

}  // namespace zant
