// The level format over one level text's bytes, as a plain function so a fuzzer can drive
// it as well as the game-data mutation test: parsed and checked as a level kept in a
// player's profile is, then loaded into the level depot, its cells asked for, and written
// back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::test {

// Empty when the text was refused by the parse or the check, or when it was accepted and
// loaded, every cell answered within the board, and its data wrote back to itself; else
// what went wrong. The caller publishes the log and file system the depots use.
std::string RunLevelText(const std::string& text);

// The same with a recording log, an in-memory file system and a player's record of its
// own published, and the failure reporter silent.
std::string CheckLevelTextInput(const uint8_t* data, size_t size);

}  // namespace zant::test
