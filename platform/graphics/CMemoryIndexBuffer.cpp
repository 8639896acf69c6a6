/*
 * Holds index bytes in a zero-filled vector sized at construction and lends pointers into it
 * through Lock. MaxIndex scans those bytes and caches its answer, which the next successful Lock
 * throws away.
 */
#include "platform/graphics/CMemoryIndexBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/MemoryLock.h"

namespace zant::platform {

CMemoryIndexBuffer::CMemoryIndexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, uint32_t pool)
    : _bytes(size, 0), _usage(usage), _pool(pool), _ticket(std::move(link), pool) {}

CMemoryIndexBuffer::~CMemoryIndexBuffer() {
  if (CDeviceModel* model = Link()->model) model->Forget(this);
}

DeviceResult CMemoryIndexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  const DeviceResult result = LockBytes(_bytes, _locks, offset, size, data);
  // Read-only locks drop the cached maximum too, since flags is not looked at here.
  if (result == DeviceResult::Ok) _max_known = false;
  return ReportLock(*Link(), {LockCall::LockIndexBuffer, this, 0, true, {}, offset, size, flags}, result);
}

DeviceResult CMemoryIndexBuffer::Unlock() {
  return ReportLock(*Link(), {LockCall::UnlockIndexBuffer, this, 0, true, {}, 0, 0, 0}, UnlockBytes(_locks));
}

uint16_t CMemoryIndexBuffer::Index(uint32_t i) const {
  uint16_t index = 0;
  // Widening i before doubling keeps the byte offset from wrapping at 32 bits.
  std::memcpy(&index, _bytes.data() + static_cast<size_t>(i) * 2, sizeof index);
  return index;
}

uint16_t CMemoryIndexBuffer::MaxIndex() const {
  // While a lock is open the caller may still be writing: work it out each time.
  if (_max_known && _locks == 0) return _max;
  uint16_t max = 0;
  // An odd last byte is skipped, and an empty buffer gives 0.
  for (uint32_t i = 0; i < GetSize() / 2; ++i) max = std::max(max, Index(i));
  _max = max;
  _max_known = _locks == 0;
  return max;
}

}  // namespace zant::platform
