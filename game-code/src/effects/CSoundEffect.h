// The music or a sample of an intro or outro timeline: a sound description whose alias
// names a music of the music cache (Play) or sound samples (PlaySample). It starts with a
// fade-in over at most the picked play time; the timeline reads and moves its position,
// compares it with the play time, mutes it during a skip and fades it out.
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
  // Plays the description as a sound sample at picked settings and keeps what it answers
  // (without a channel when no alias played).
  void PlaySample();
  // Seconds into the music; 0 unless the channel is active.
  float GetPosition() const;
  // Moves an active channel on by the seconds; nothing otherwise.
  void Advance(float seconds);
  // Slides an active channel to silence over the picked fade time, pan and speed kept.
  void FadeOut();
  // Volume 0, or 100 whatever the picked volume was; nothing without an active channel.
  void SetMuted(bool mute);
  bool IsChannelActive() const;

  const CSoundSample& GetSample() const { return _sample; }
  const CSoundTheme::PlayingSound& GetPlaying() const { return _playing; }
  const zant::channel_ptr& GetChannel() const { return _playing.channel; }
  int GetPlayTime() const { return _playing.play_time; }
  int GetFadeTime() const { return _playing.fade_time; }
  const zant::core::timer& GetTimer() const { return _timer; }

private:
  CSoundSample _sample;
  // The channel, the picked play time, volume and fade time (milliseconds).
  CSoundTheme::PlayingSound _playing;
  // Runs from the start of the music.
  zant::core::timer _timer;
};
