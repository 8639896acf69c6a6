// The splash scene over one text, as a plain function so the mutation suite and
// fuzz_game_layout can drive it: the text is the scene's layout followed by its splash
// list (the list starts after the layout's closing "</Splash>"), written as
// Settings/Scenes/Splash/splash.xml and Settings/Scenes/Splash/splashes.xml into a fresh
// data folder with a small picture for every file and a sprite for every sprite name the
// two name. The scene then runs on the headless engine with a start-up of 21 steps until
// it ends or for 600 frames of 1/60 s.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

constexpr int kSplashLayoutFrames = 600;
constexpr const char* kSplashListFile = "Settings/Scenes/Splash/splashes.xml";

// The layout and the list as one text, as the harness reads it.
inline std::string JoinSplashFiles(const std::string& layout, const std::string& list) { return layout + "\n" + list; }

// What a run met, for a suite to see that the items really showed.
struct SplashLayoutSeen {
  int frames = 0;
  int frames_shown = 0;  // with the splash dialog open
  bool ended = false;
};

// Empty when both parts parse and the scene ran with no non-finite value reaching a
// fader or a channel, and either is still running or ended with result 0 after the 21
// steps in order (a text whose parts do not both parse, or without a "<Splash" at all, is
// skipped as empty); else what went wrong.
std::string RunSplashLayoutText(const std::string& text, SplashLayoutSeen* seen = nullptr);

// The same with the failure reporter and the debug output silent.
std::string CheckSplashLayoutInput(const uint8_t* data, size_t size);

}  // namespace zant::test
