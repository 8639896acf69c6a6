// The scrambler of the player files and the hiscores file: a fixed XOR whose key is a
// setting. It only keeps casual eyes off the files (the key falls out of any scrambled
// file's first four bytes); nothing secret relies on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct UserDataScrambleKey {
  uint32_t word = 0;                 // XORed over each whole 32-bit little-endian word
  std::array<uint8_t, 4> tail = {};  // over the last 1..3 bytes, byte 0 first; byte 3 unused
};

// Scrambles or unscrambles in place (the same operation); nothing for null or 0 bytes.
void ScrambleUserData(void* data, std::size_t size, const UserDataScrambleKey& key);

// Strict: word is 8 hex digits with an optional 0x; tail is 8 hex digits (table byte 0
// first), also with an optional 0x. Anything else, empty included, gives nothing.
std::optional<UserDataScrambleKey> ParseUserDataScrambleKey(const std::string& word, const std::string& tail);

// The store's and the hiscores' encrypt and decrypt function; empty means "the
// scrambler with the configured key".
using UserDataCrypt = std::function<void(uint8_t* data, std::size_t size)>;

UserDataCrypt MakeUserDataScrambler(const UserDataScrambleKey& key);

// The text values "user_data_scramble_key" and "user_data_scramble_tail" from the
// game's settings. Nothing, with one error line, when they are missing or malformed.
std::optional<UserDataScrambleKey> ConfiguredUserDataScrambleKey();
