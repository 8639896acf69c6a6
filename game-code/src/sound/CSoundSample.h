// One sound of a scene's sound theme or of an intro: an alias and the random ranges its
// volume, pan, speed, play time and delays are picked from, read from a "Sample" (or
// "Music") element. A theme arms and plays its samples through the operations below; the
// intro plays its own.
#pragma once

#include <string>

#include "core/timer.h"
#include "sound/CSoundTheme.h"
#include "sound/RandomRangeSet.h"

namespace zant {
class CXmlNode;
}

class CSoundSample {
public:
  // Reads the element's attributes; an invalid element leaves the defaults and disables
  // the sample. Answers whether the element was valid.
  bool Load(const zant::CXmlNode& node);

  // Whether the element gave play-time ranges (an intro plays such a sound for a while).
  bool HasPlayTime() const { return play_time.GetCount() > 0; }

  // A theme starts afresh: the countdown runs to the first play (a start delay, else a
  // repeat delay, else at once).
  void Arm();
  // After each play: a sample without repeat delays is done after its first play; one
  // with them waits a picked repeat delay.
  void Rearm();
  // Plays once at picked settings; nobody follows the channel.
  void PlayOnce() const;
  // Plays at picked settings, fading in over the fade time when there is one, and answers
  // the entry the theme follows (without a channel when nothing played).
  CSoundTheme::PlayingSound PlayTracked() const;

  std::string alias;      // handed whole to the media system
  RandomRangeSet volume;  // 0..100
  RandomRangeSet pan;     // -100..100
  RandomRangeSet speed;   // percent of the sample's own frequency
  bool loop = false;
  RandomRangeSet play_time;     // milliseconds
  int fade_time = 0;            // milliseconds
  RandomRangeSet start_delay;   // milliseconds
  RandomRangeSet repeat_delay;  // milliseconds
  bool music_fade = false;
  bool first_play_pending = true;
  bool disabled = false;
  // Time until the next play, on the system's millisecond clock.
  zant::core::system_timer countdown;
};
