// The pak archive format, shared by the reader (CPakFileSystem) and the packer (zpak).
// All numbers are little-endian u32. Header at 0: magic "ZOLV", version, directory
// position. Directory block: skip (+ skipped bytes), unpacked size, packed size, cipher
// header, zlib stream. Unpacked directory: count, then per entry compressed flag,
// offset, size, packed size (with the cipher header) and the key, NUL-terminated.
// Entry data: cipher header, then the stored or compressed bytes. A cipher header
// deciphers to 12 unused bytes and N, the count of data bytes that follow enciphered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kernel/file_system/impl/PakCipher.h"

namespace zant::kernel_impl {

struct PakEntry {
  uint32_t size = 0;
  uint32_t offset = 0;
  uint32_t packed_size = 0;  // includes the cipher header
  uint32_t compressed = 0;
};

constexpr uint32_t kPakMagic = 0x564C4F5Au;  // the bytes "ZOLV" read as one number
constexpr uint32_t kPakVersion = 1;
constexpr uint32_t kPakHeaderSize = 12;
constexpr uint32_t kPakCipherHeaderSize = 16;
constexpr uint32_t kPakEntryFixedSize = 16;
// The packer enciphers this many leading bytes at most.
constexpr uint32_t kPakEncipheredLimit = 1024;
// Ours stay far below; anything larger is a damaged directory.
constexpr uint32_t kPakMaxDirectorySize = 16u << 20;
// Keys of this many bytes or more are refused by the packer.
constexpr size_t kPakKeyLimit = 1020;
// Source text of the directory's password unless a setting overrides it.
extern const char* const kPakDefaultKeyText;

// Lower case (ASCII) and '/' for '\'; nothing else changes.
std::string PakKey(const char* name);
// Same length as text, no zero byte.
std::string PakPassword(const std::string& text);

uint32_t GetLe32(const uint8_t* bytes);
void PutLe32(uint8_t* bytes, uint32_t value);

// zlib's ceiling on what a stream of that many bytes can unpack to.
uint64_t PakUnpackCeiling(uint64_t packed);

// Reads count bytes at an absolute archive position; false when it gets fewer.
using pak_read_at = std::function<bool(uint64_t position, void* out, size_t count)>;

// Reads and unpacks the directory block at dir_position into directory (exactly the
// recorded size). Every length is checked against file_size first; false on any
// damage. scratch is reused for the packed bytes.
bool UnpackPakDirectory(const pak_read_at& read_at, uint64_t file_size, uint32_t dir_position,
                        const std::string& password, PakCipher& cipher, std::vector<uint8_t>& scratch,
                        std::vector<uint8_t>& directory);

// Visits the entries of an unpacked directory in order; false when it is malformed
// (entries may have been visited before that).
bool ParsePakDirectory(const uint8_t* directory, uint32_t size,
                       const std::function<void(const char* key, const PakEntry& entry)>& visit);

}  // namespace zant::kernel_impl
