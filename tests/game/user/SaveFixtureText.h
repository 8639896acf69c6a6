// Packs the typed text form of a save fixture into bytes, by the documented encodings
// alone (nothing of the codec is used), so golden files are written by hand:
//   pre 0 100        two preamble bytes (tracking, version)
//   u8 / u32 / i32 / i64 / f32 VALUE [xN]    little-endian, N times
//   bool 0 [xN]      one byte each
//   str "Ann"        uint32 length, then the bytes (\" and \\ escape)
//   uuid 0011..ff    16 bytes as written (32 hex digits, dashes allowed)
//   text ZOLV        the bytes of the word, nothing else
//   hex 5A 4F ...    raw bytes
// '#' starts a comment; blank lines are ignored. Malformed lines fail the test that packs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

// Empty with *error set on a malformed line.
std::vector<uint8_t> PackSaveFixtureText(const std::string& text, std::string* error);
// Reads tests/game/user/fixtures/NAME and packs it; fails the test on an error.
std::vector<uint8_t> LoadSaveFixture(const std::string& name);

}  // namespace zant::test
