// The archive's stream cipher: the PKWARE traditional encryption over zlib's CRC-32
// table. It hides shipped content from casual browsing; it is not protection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::kernel_impl {

class PakCipher {
public:
  PakCipher();

  // Restarts the key stream from a password.
  void Begin(const std::string& password);
  void Decipher(uint8_t* data, size_t count);
  void Encipher(uint8_t* data, size_t count);

private:
  uint8_t KeyStreamByte() const;
  void Update(uint8_t plain);
  uint32_t Crc(uint32_t crc, uint8_t byte) const;

  uint32_t _crc_table[256];
  uint32_t _keys[3] = {};
};

}  // namespace zant::kernel_impl
