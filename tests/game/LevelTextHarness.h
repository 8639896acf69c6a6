// The level format over one level text's bytes, as a plain function so a fuzzer can drive
// it as well as the game-data mutation test: parsed and checked as a level kept in a
// player's profile is, then loaded into the level depot, its cells asked for, and written
// back. Played, it is also resumed into the tiles layer and the chips field, stepped
// through the field's frame and written back from the live field; and resumed into a game
// field on its test host, played with seeded random input, stored, and its stored text
// resumed and stored again to itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// Empty when the text was refused by the parse or the check, or when it was accepted and
// loaded, every cell answered within the board, and its data wrote back to itself; else
// what went wrong. The caller publishes the log and file system the depots use.
// play: the level is also resumed and played on the depots a ScopedPlayDepots published.
std::string RunLevelText(const std::string& text, bool play = false);

// The frames a played level is stepped.
constexpr int kPlayFrames = 200;
// The frames it is played through the game field.
constexpr int kFieldFrames = 300;

// Chip kinds with every kind: plain balls 1 to 5, a bonus ball, the puzzle ball 20, the
// multi ball 21 and two prize balls.
extern const char* const kPlayChipKinds;

class MemoryFileSystem;

// The depots a level is played on, from XML strings put in the memory file system: a common
// depot of 48-pixel cells, the chip kinds, and the looks of chips, tiles, locks and
// freezes; destroyed with it.
class ScopedPlayDepots {
public:
  explicit ScopedPlayDepots(MemoryFileSystem& fs, const char* chip_kinds = kPlayChipKinds);
  ~ScopedPlayDepots();
  ScopedPlayDepots(const ScopedPlayDepots&) = delete;
  ScopedPlayDepots& operator=(const ScopedPlayDepots&) = delete;
};

// The same with a recording log, an in-memory file system and a player's record of its
// own published, and the failure reporter silent.
std::string CheckLevelTextInput(const uint8_t* data, size_t size);

}  // namespace zant::test
