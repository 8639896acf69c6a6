/*
 * Checks a requested range against a byte vector and hands out a pointer into it, counting open
 * locks in the caller's counter.
 */
#include "platform/graphics/MemoryLock.h"

namespace zant::platform {

DeviceResult LockBytes(std::vector<uint8_t>& bytes, int& locks, uint32_t offset, uint32_t size, void** data) {
  if (data == nullptr) return DeviceResult::InvalidCall;
  *data = nullptr;
  const uint64_t total = bytes.size();
  // Summed in 64 bits: offset 4 with size 0xFFFFFFFF would wrap to 3 in 32 bits and pass.
  if (offset > total || uint64_t{offset} + size > total) return DeviceResult::InvalidCall;
  if (size == 0 && offset == total && total != 0) return DeviceResult::InvalidCall;
  ++locks;
  *data = bytes.data() + offset;
  return DeviceResult::Ok;
}

DeviceResult UnlockBytes(int& locks) {
  if (locks == 0) return DeviceResult::InvalidCall;
  --locks;
  return DeviceResult::Ok;
}

}  // namespace zant::platform
