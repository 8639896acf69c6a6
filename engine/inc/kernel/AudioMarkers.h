// Marker values that stand for an object's own default in the audio calls, and the
// volume that fades a channel out and stops it.
#pragma once

namespace zant {

inline constexpr int kAudioOwnVolume = -200;
inline constexpr int kAudioOwnPan = -201;
inline constexpr float kAudioOwnSpeed = -202.0f;
inline constexpr int kAudioFadeOut = -100;
// In a slide: leave the channel's pan or speed as it is.
inline constexpr int kAudioKeepPan = -101;
inline constexpr float kAudioKeepSpeed = -1.0f;

}  // namespace zant
