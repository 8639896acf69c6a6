// make_sounds: the interface samples (WAV) and the musics (Ogg Vorbis) of our content,
// all made by our synthesiser; melodies come from a seeded walk over a scale.
#pragma once

#include <string>
#include <vector>

namespace zant::tools {

struct MadeSound {
  std::string path;  // relative to the data folder
  int channels = 1;
  std::vector<float> samples;  // interleaved, at kSynthRate
  bool ogg = false;
};

inline constexpr float kGalleryThemeSeconds = 20.0f;
inline constexpr float kAmbientSeconds = 15.0f;
inline constexpr float kVideoTrackSeconds = 2.0f;
inline constexpr float kInitThemeSeconds = 16.0f;
inline constexpr float kSplashLogoSoundSeconds = 2.2f;
// The intro and outro: their music outlasts their scripts, which fade it out at the end.
inline constexpr float kStoryThemeSeconds = 18.0f;
inline constexpr float kIntroWavesSeconds = 3.0f;
inline constexpr float kOutroBellsSeconds = 2.6f;

// Every sample and music, in a fixed order.
std::vector<MadeSound> MakeSounds();

// Writes them all under data_dir (Sounds/*.wav, Music/*.ogg); false with why.
bool WriteSounds(const std::vector<MadeSound>& sounds, const std::string& data_dir, std::string& why);

}  // namespace zant::tools
