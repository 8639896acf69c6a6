/*
 * Turns two hex settings into a key and XORs player data with it. ConfiguredUserDataScrambleKey
 * reads the texts, ParseUserDataScrambleKey checks and converts them, and MakeUserDataScrambler
 * wraps the key in a function for the code that reads and writes files. The key pattern restarts
 * at byte 0 of each call, so a buffer must be unscrambled with the same boundaries it was
 * scrambled with.
 */
#include "user/user_data_scrambler.h"

#include "kernel/SafeLog.h"
#include "systems/IValues.h"
#include "systems/engine.h"

using namespace zant;

namespace {

bool ScramblerParseHex8(const std::string& text, uint32_t* out) {
  std::size_t i = 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) i = 2;
  // Exactly eight digits fill 32 bits, so the shifts below lose nothing. "0x1234" leaves four and
  // is refused.
  if (text.size() - i != 8) return false;
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    value = value << 4 | digit;
  }
  *out = value;
  return true;
}

}  // namespace

void ScrambleUserData(void* data, std::size_t size, const UserDataScrambleKey& key) {
  if (data == nullptr || size == 0) return;
  auto* bytes = static_cast<uint8_t*>(data);
  // Rounds down to a multiple of 4: for 11 bytes the loop covers 0 to 7, and tail[0..2] covers 8
  // to 10.
  const std::size_t words = size & ~static_cast<std::size_t>(3);
  // Byte by byte in little-endian order: the same on any host, and no unaligned loads.
  const uint8_t k[4] = {static_cast<uint8_t>(key.word), static_cast<uint8_t>(key.word >> 8),
                        static_cast<uint8_t>(key.word >> 16), static_cast<uint8_t>(key.word >> 24)};
  for (std::size_t i = 0; i < words; i += 4) {
    bytes[i] ^= k[0];
    bytes[i + 1] ^= k[1];
    bytes[i + 2] ^= k[2];
    bytes[i + 3] ^= k[3];
  }
  for (std::size_t i = words; i < size; ++i) bytes[i] ^= key.tail[i - words];
}

std::optional<UserDataScrambleKey> ParseUserDataScrambleKey(const std::string& word, const std::string& tail) {
  UserDataScrambleKey key;
  uint32_t tail_bits = 0;
  if (!ScramblerParseHex8(word, &key.word) || !ScramblerParseHex8(tail, &tail_bits)) return std::nullopt;
  // The leftmost digits come first: "A1B2C3D4" gives tail[0] = 0xA1, whereas the same text as word
  // puts 0xD4 on the first byte.
  for (int i = 0; i < 4; ++i) key.tail[i] = static_cast<uint8_t>(tail_bits >> (24 - 8 * i));
  return key;
}

UserDataCrypt MakeUserDataScrambler(const UserDataScrambleKey& key) {
  // The key is captured by copy, so the function may outlive the argument.
  return [key](uint8_t* data, std::size_t size) { ScrambleUserData(data, size, key); };
}

std::optional<UserDataScrambleKey> ConfiguredUserDataScrambleKey() {
  if (!engine::values.IsAlive()) return std::nullopt;
  const std::string word = engine::values->GetString("user_data_scramble_key", "");
  const std::string tail = engine::values->GetString("user_data_scramble_tail", "");
  std::optional<UserDataScrambleKey> key = ParseUserDataScrambleKey(word, tail);
  if (!key) {
    // The values are not secret (they are in the shipped settings), but say only what is wrong.
    log::Error(
        "User data: user_data_scramble_key and user_data_scramble_tail must be 8 hex digits each; "
        "player files will be written unscrambled.");
  }
  return key;
}
