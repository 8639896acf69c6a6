/*
 * Holds the pak format's name, password and number rules and reads its directory.
 * UnpackPakDirectory locates, deciphers and inflates the directory, and ParsePakDirectory then
 * walks the result, handing each entry to a callback. Lengths from the archive are checked before
 * they are used.
 */
#include "kernel/file_system/impl/PakFormat.h"

#include <zlib.h>

#include <cctype>
#include <cstring>
#include <new>

namespace zant::kernel_impl {

const char* const kPakDefaultKeyText = "Quillomar-Pak";

std::string PakKey(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string PakPassword(const std::string& text) {
  std::string password(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Even and odd positions get different offsets: "ab" becomes 0x61 + 0x35 = 0x96 and 0x62 +
    // 0x9C = 0xFE. From i = 33 the odd offset wraps below zero, which the mask reduces correctly
    // to a byte.
    const size_t offset = i % 2 == 0 ? 0x35 + 3 * i : 0xA1 - 5 * i;
    uint8_t c = static_cast<uint8_t>((static_cast<uint8_t>(text[i]) + offset) & 0xFFu);
    // Keeps zero bytes out of the password.
    if (c == 0) c = '~';
    password[i] = static_cast<char>(c);
  }
  return password;
}

uint32_t GetLe32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

void PutLe32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Deflate expands data at most about 1032 times, so 100 packed bytes allow 103264; a larger
// claimed size is refused before memory is allocated.
uint64_t PakUnpackCeiling(uint64_t packed) { return packed * 1032 + 64; }

bool UnpackPakDirectory(const pak_read_at& read_at, uint64_t file_size, uint32_t dir_position,
                        const std::string& password, PakCipher& cipher, std::vector<uint8_t>& scratch,
                        std::vector<uint8_t>& directory) {
  uint8_t field[8];
  if (uint64_t{dir_position} + 4 > file_size || !read_at(dir_position, field, 4)) return false;
  // The first field is the length of a block to skip: with dir_position 100 and a field of 20, the
  // two sizes stand at 124. The 64-bit sums cannot wrap.
  const uint64_t sizes_position = uint64_t{dir_position} + 4 + GetLe32(field);
  const uint64_t data_position = sizes_position + 8 + kPakCipherHeaderSize;
  if (data_position > file_size || !read_at(sizes_position, field, 8)) return false;
  const uint32_t dir_size = GetLe32(field);
  const uint32_t packed = GetLe32(field + 4);
  if (dir_size < 4 || dir_size > kPakMaxDirectorySize) return false;
  if (data_position + packed > file_size) return false;

  uint8_t header[kPakCipherHeaderSize];
  if (!read_at(sizes_position + 8, header, sizeof header)) return false;
  cipher.Begin(password);
  cipher.Decipher(header, sizeof header);
  const uint32_t enciphered = GetLe32(header + 12);
  if (enciphered > packed) return false;

  try {
    scratch.resize(packed);
    directory.resize(size_t{dir_size} + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (packed && !read_at(data_position, scratch.data(), packed)) return false;
  cipher.Decipher(scratch.data(), enciphered);
  // One byte of room beyond the recorded size shows a longer stream as a wrong length.
  uLongf unpacked = dir_size + 1;
  if (uncompress(directory.data(), &unpacked, scratch.data(), packed) != Z_OK || unpacked != dir_size) return false;
  // Drops the spare byte so that the vector's size is the true directory length.
  directory.resize(dir_size);
  return true;
}

// Entries are visited while parsing goes on, so after a false result the caller has to discard
// those already received. The key points into directory and lives only as long as it does.
bool ParsePakDirectory(const uint8_t* directory, uint32_t size,
                       const std::function<void(const char* key, const PakEntry& entry)>& visit) {
  if (size < 4) return false;
  const uint32_t count = GetLe32(directory);
  // Every entry takes its four numbers and at least a terminator.
  if (count > (size - 4) / (kPakEntryFixedSize + 1)) return false;
  uint32_t position = 4;
  for (uint32_t i = 0; i < count; ++i) {
    // position never exceeds size, so the subtraction cannot wrap; equality is refused because no
    // byte would remain for the name.
    if (size - position <= kPakEntryFixedSize) return false;
    const uint8_t* fields = directory + position;
    PakEntry entry;
    entry.compressed = GetLe32(fields);
    entry.offset = GetLe32(fields + 4);
    entry.size = GetLe32(fields + 8);
    entry.packed_size = GetLe32(fields + 12);
    const uint8_t* name = fields + kPakEntryFixedSize;
    // The search stops at the directory's end, so an unterminated name is rejected, not read past.
    const void* end = std::memchr(name, 0, directory + size - name);
    if (!end) return false;
    visit(reinterpret_cast<const char*>(name), entry);
    position = static_cast<uint32_t>(static_cast<const uint8_t*>(end) - directory) + 1;
  }
  return true;
}

}  // namespace zant::kernel_impl
