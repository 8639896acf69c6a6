#include "PakWriter.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "kernel/file_system/impl/PakCipher.h"
#include "kernel/file_system/impl/PakFormat.h"

namespace zant::zpak {

using namespace kernel_impl;

namespace {

constexpr uint64_t kU32Max = std::numeric_limits<uint32_t>::max();

// An entry is compressed only when that saves at least a quarter of it. Inflating costs
// about 2.5 ns per byte out on a desktop core, reading from the page cache about 1 ns and
// from a slow disk about 10 ns: a smaller saving never pays for the inflate on a warm
// read and barely on a cold one. So Ogg, deflated PNGs, font sheets and noisy sounds are
// stored as they are, which grows the archive by under a quarter of their size.
constexpr uint64_t kMinSavingPercent = 25;

bool WorthCompressing(size_t original, size_t packed) {
  return uint64_t{packed} * 100u <= uint64_t{original} * (100u - kMinSavingPercent);
}

void AppendLe32(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  PutLe32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

bool Compress(const std::vector<uint8_t>& data, std::vector<uint8_t>* packed) {
  uLongf length = compressBound(data.size());
  packed->resize(length);
  if (compress2(packed->data(), &length, data.data(), data.size(), Z_BEST_COMPRESSION) != Z_OK) return false;
  packed->resize(length);
  return true;
}

// Appends the cipher header and the data, the first N bytes enciphered under password.
void AppendEnciphered(std::vector<uint8_t>& out, std::vector<uint8_t> data, const std::string& password) {
  const uint32_t enciphered = static_cast<uint32_t>(std::min<size_t>(data.size(), kPakEncipheredLimit));
  uint8_t header[kPakCipherHeaderSize] = {};
  PutLe32(header + 12, enciphered);
  PakCipher cipher;
  cipher.Begin(password);
  cipher.Encipher(header, sizeof header);
  cipher.Encipher(data.data(), enciphered);
  out.insert(out.end(), header, header + sizeof header);
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

bool WritePak(const std::vector<PakSource>& files, const std::string& key_text, std::vector<uint8_t>* out,
              std::string* error) {
  std::vector<uint8_t>& pak = *out;
  pak.assign(kPakHeaderSize, 0);
  std::vector<uint8_t> directory;
  AppendLe32(directory, static_cast<uint32_t>(files.size()));
  for (const PakSource& file : files) {
    if (file.data.size() > kU32Max || pak.size() > kU32Max) {
      *error = "archive too large for its 32-bit fields at " + file.key;
      return false;
    }
    std::vector<uint8_t> packed;
    const bool compressed =
        !file.data.empty() && Compress(file.data, &packed) && WorthCompressing(file.data.size(), packed.size());
    const std::vector<uint8_t>& stored = compressed ? packed : file.data;
    AppendLe32(directory, compressed ? 1 : 0);
    AppendLe32(directory, static_cast<uint32_t>(pak.size()));
    AppendLe32(directory, static_cast<uint32_t>(file.data.size()));
    AppendLe32(directory, static_cast<uint32_t>(stored.size() + kPakCipherHeaderSize));
    directory.insert(directory.end(), file.key.begin(), file.key.end());
    directory.push_back(0);
    AppendEnciphered(pak, stored, PakPassword(file.key));
  }
  if (directory.size() > kPakMaxDirectorySize) {
    *error = "directory larger than the format allows";
    return false;
  }
  if (pak.size() > kU32Max) {
    *error = "archive too large for its 32-bit fields";
    return false;
  }
  std::vector<uint8_t> packed;
  if (!Compress(directory, &packed)) {
    *error = "directory could not be compressed";
    return false;
  }
  const uint32_t dir_position = static_cast<uint32_t>(pak.size());
  AppendLe32(pak, 0);  // nothing to skip
  AppendLe32(pak, static_cast<uint32_t>(directory.size()));
  AppendLe32(pak, static_cast<uint32_t>(packed.size()));
  AppendEnciphered(pak, packed, PakPassword(key_text));
  PutLe32(pak.data(), kPakMagic);
  PutLe32(pak.data() + 4, kPakVersion);
  PutLe32(pak.data() + 8, dir_position);
  return true;
}

}  // namespace zant::zpak
