/*
 * Produces a key stream from three running keys and XORs it with the data. Both directions advance
 * the keys with the plain byte, so bytes must be processed in order from Begin onwards.
 */
#include "kernel/file_system/impl/PakCipher.h"

#include <zlib.h>

namespace zant::kernel_impl {

PakCipher::PakCipher() {
  const z_crc_t* table = get_crc_table();
  // zlib's table type may be wider than 32 bits, hence the copy.
  for (int i = 0; i < 256; ++i) _crc_table[i] = static_cast<uint32_t>(table[i]);
  Begin("");
}

void PakCipher::Begin(const std::string& password) {
  _keys[0] = 0x12345678u;
  _keys[1] = 0x23456789u;
  _keys[2] = 0x34567890u;
  for (char c : password) Update(static_cast<uint8_t>(c));
}

void PakCipher::Decipher(uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    data[i] = static_cast<uint8_t>(data[i] ^ KeyStreamByte());
    // data[i] is plain by now, which is what Update needs.
    Update(data[i]);
  }
}

void PakCipher::Encipher(uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // Saved because the next line overwrites it.
    const uint8_t plain = data[i];
    data[i] = static_cast<uint8_t>(plain ^ KeyStreamByte());
    Update(plain);
  }
}

uint8_t PakCipher::KeyStreamByte() const {
  const uint32_t t = (_keys[2] & 0xFFFFu) | 2u;
  return static_cast<uint8_t>((t * (t ^ 1u)) >> 8);
}

// The order matters: each key takes in the new value of the one before.
void PakCipher::Update(uint8_t plain) {
  _keys[0] = Crc(_keys[0], plain);
  _keys[1] = (_keys[1] + (_keys[0] & 0xFFu)) * 134775813u + 1u;
  _keys[2] = Crc(_keys[2], static_cast<uint8_t>(_keys[1] >> 24));
}

uint32_t PakCipher::Crc(uint32_t crc, uint8_t byte) const { return _crc_table[(crc ^ byte) & 0xFFu] ^ (crc >> 8); }

}  // namespace zant::kernel_impl
