// The byte-level entry shared by the players' file mutation test and the fuzz target: a
// file image opened as the store opens it (plain, or unscrambled with the test key), loaded
// into a fresh root of a fixture game (two balls, one bonus ball), and, when it loads,
// written back and loaded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zant::test {

// The key the harness unscrambles with (and its seeds are scrambled with).
constexpr uint32_t kSavedRecordsHarnessKey = 0x9E3779B9u;
constexpr uint8_t kSavedRecordsHarnessTail[4] = {0x5A, 0xC3, 0x3C, 0xA5};

// Empty when every promise held: the read either failed cleanly or gave a player whose
// array indices are in range and whose file, written back, loads again. Otherwise what broke.
std::string CheckPlayersFileInput(const uint8_t* data, std::size_t size);

// Seed files by name: a new player's file (byte-equal to the hand-written golden) and a
// player with trophies, a city and two levels in progress, each plain and scrambled.
std::vector<std::pair<std::string, std::vector<uint8_t>>> PlayersFileSeeds();

}  // namespace zant::test
