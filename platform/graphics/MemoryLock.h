// The lock rules of a buffer kept in memory: a range inside the buffer (size 0 = the rest
// from offset); locks nest, as Direct3D 9's buffer locks do, and each needs its unlock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

DeviceResult LockBytes(std::vector<uint8_t>& bytes, int& locks, uint32_t offset, uint32_t size, void** data);
DeviceResult UnlockBytes(int& locks);

}  // namespace zant::platform
