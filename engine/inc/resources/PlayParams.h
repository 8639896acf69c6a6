// The music ducking of a sample: while it sounds, louder musics go down to volume, stay
// there and come back, hold milliseconds in all with fade milliseconds each way. A hold
// of 0 (or less) means no ducking; volume -200 means none was given.
#pragma once

#include "kernel/AudioMarkers.h"

namespace zant {

struct PlayParams {
  int volume = kAudioOwnVolume;
  int hold = 0;
  int fade = 0;
};

inline bool operator==(const PlayParams& a, const PlayParams& b) {
  return a.volume == b.volume && a.hold == b.hold && a.fade == b.fade;
}
inline bool operator!=(const PlayParams& a, const PlayParams& b) { return !(a == b); }

}  // namespace zant
