// The intro and outro dialog over one script, as a plain function so the mutation suite
// and fuzz_game_layout can drive it: the text is a "Dialogs" file whose "IntroDialog" (or
// else "OutroDialog") element becomes the dialog, in a fresh data folder with a sprite for
// every name the script gives. The dialog plays on the headless engine with one click at a
// frame the text seeds, until it closes itself or for 600 frames of 1/60 s, then Escape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

constexpr int kIntroLayoutFrames = 600;

// What a run met, for a suite to see that the script really played.
struct IntroLayoutSeen {
  int frames = 0;
  bool closed_itself = false;  // before Escape
  bool skipped = false;        // the click found a skip point ahead
  int warnings = 0;
  int intro_errors = 0;  // "Intro error" and unknown event type lines
};

// Where and how long a run plays.
struct IntroLayoutRun {
  // Non-empty: the script plays over that folder (our content), its sound group loaded,
  // instead of a generated one.
  std::string data_folder;
  int frames = kIntroLayoutFrames;
};

// Empty when the text parses and the dialog played with no non-finite value reaching a
// fader, a channel or the view transform, and was closed after Escape at the latest (a
// text that does not parse, or without either element, is skipped as empty); else what
// went wrong.
std::string RunIntroLayoutText(const std::string& text, IntroLayoutSeen* seen = nullptr,
                               const IntroLayoutRun& run = IntroLayoutRun());

// The same with the failure reporter and the debug output silent.
std::string CheckIntroLayoutInput(const uint8_t* data, size_t size);

}  // namespace zant::test
