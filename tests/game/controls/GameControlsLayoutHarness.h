// The game's control types and fireworks over one layout text, as a plain function so the
// mutation suite and fuzz_game_layout can drive it: the game controls of every dialog under
// the root's Dialogs built through the control registry (the six types and the bars they
// read; the engine's own controls have their own harnesses), every root Fireworks element
// made into a show in the first dialog, then 60 frames of 1/60 s on the headless back ends
// with the gallery page's key actions replayed (trophies won, denied and lost, the beam
// shown, the winder wound, the bar and the circle moved, fireworks started and cancelled)
// and the pointer pressing each game control in turn. A page with more rockets a batch or
// circle pieces than the content check allows is read but not played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// The frames the page runs.
constexpr int kGameControlsFrames = 60;

// What a run met, for a suite to see that the page was really played.
struct GameControlsSeen {
  size_t trophies = 0, beams = 0, winders = 0, bars = 0, circles = 0, shows = 0;
  size_t most_rockets = 0;  // in the air or waiting, at once
  size_t most_pieces = 0;   // of the circle bars, shown at once
  size_t events = 0;        // the receiver heard
};

// Empty when the page was built and ran with the circle bars' values in their range and
// every rocket's place finite (a malformed text reads as empty); else what went wrong.
std::string RunGameControlsLayoutText(const std::string& text, GameControlsSeen* seen = nullptr);

// The same with a recording log published and the failure reporter silent.
std::string CheckGameControlsLayoutInput(const uint8_t* data, size_t size);

}  // namespace zant::test
