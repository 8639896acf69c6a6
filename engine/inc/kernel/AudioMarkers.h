// Marker values that stand for an object's own default in the audio calls, and the
// volume that fades a channel out and stops it.
#pragma once

namespace zant {

inline constexpr int kAudioOwnVolume = -200;
inline constexpr int kAudioOwnPan = -201;
inline constexpr float kAudioOwnSpeed = -202.0f;
inline constexpr int kAudioFadeOut = -100;

}  // namespace zant
