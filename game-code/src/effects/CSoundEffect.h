// The music of an intro or outro timeline: a sound description whose alias names a music
// of the music cache. Play starts it with a fade-in over at most the picked play time;
// the timeline reads and moves its position and compares it with the play time.
#pragma once

#include <cstdint>

#include "core/timer.h"
#include "kernel/IChannel.h"
#include "sound/CSoundSample.h"

namespace zant {
class CXmlNode;
}

class CSoundEffect {
public:
  // The description's defaults, then the element (an invalid one leaves them).
  explicit CSoundEffect(const zant::CXmlNode& node);

  // Nothing happens when the music cache has no music of the alias.
  void Play();
  // Seconds into the music; 0 unless the channel is active.
  float GetPosition() const;
  // Moves an active channel on by the seconds; nothing otherwise.
  void Advance(float seconds);

  const CSoundSample& GetSample() const { return _sample; }
  const zant::channel_ptr& GetChannel() const { return _channel; }
  int GetPlayTime() const { return _play_time; }
  int GetFadeTime() const { return _fade_time; }
  const zant::core::timer& GetTimer() const { return _timer; }

private:
  bool IsChannelActive() const;

  CSoundSample _sample;
  zant::channel_ptr _channel;
  int _play_time = 0;  // milliseconds
  int _fade_time = 0;  // milliseconds
  // Runs from the start of the music.
  zant::core::timer _timer;
};
