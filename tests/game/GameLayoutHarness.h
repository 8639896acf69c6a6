// The game's layout elements over one text, as a plain function so a fuzzer can drive it
// as well as the mutation suite: every element under the root's Effects built as a colour
// effect on a sprite and run for 60 frames of 1/60 s (then asked to finish), and every
// Sample element read into a sample record whose ranges are then picked from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// The frames each colour effect runs.
constexpr int kGameLayoutFrames = 60;

// Empty when every element was built and ran with finite values and every pick fell in
// its ranges (a malformed text reads as empty); else what went wrong.
std::string RunGameLayoutText(const std::string& text);

// The same with a recording log published and the failure reporter silent.
std::string CheckGameLayoutInput(const uint8_t* data, size_t size);

}  // namespace zant::test
