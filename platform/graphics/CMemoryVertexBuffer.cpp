/*
 * Keeps vertex bytes in a zero-filled vector sized at construction and lends pointers into it
 * through Lock. Lock and Unlock pass the result of the shared byte-lock helpers to the link's
 * listener, failures included.
 */
#include "platform/graphics/CMemoryVertexBuffer.h"

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/MemoryLock.h"

namespace zant::platform {

CMemoryVertexBuffer::CMemoryVertexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, uint32_t fvf,
                                         uint32_t pool)
    : _bytes(size, 0), _usage(usage), _fvf(fvf), _pool(pool), _ticket(std::move(link), pool) {}

CMemoryVertexBuffer::~CMemoryVertexBuffer() {
  // The link is still valid here: _ticket shares ownership of it and is destroyed only after this
  // body.
  if (CDeviceModel* model = Link()->model) model->Forget(this);
}

DeviceResult CMemoryVertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) {
  const DeviceResult result = LockBytes(_bytes, _locks, offset, size, data);
  return ReportLock(*Link(), {LockCall::LockVertexBuffer, this, 0, true, {}, offset, size, flags}, result);
}

DeviceResult CMemoryVertexBuffer::Unlock() {
  return ReportLock(*Link(), {LockCall::UnlockVertexBuffer, this, 0, true, {}, 0, 0, 0}, UnlockBytes(_locks));
}

}  // namespace zant::platform
