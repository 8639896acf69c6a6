/*
 * Gives the engine a view of a device index buffer in which ranges are counted in indices and
 * turned into bytes for the device. The count, usage and pool read at construction stay after the
 * device buffer is released, and Recreate builds the new one from them.
 */
#include "kernel/graphics/impl/CDx9IndexBuffer.h"

namespace zant::kernel_impl {

CDx9IndexBuffer::CDx9IndexBuffer(std::unique_ptr<platform::IDeviceIndexBuffer> buffer) : _buffer(std::move(buffer)) {
  if (!_buffer) return;
  // Whole indices only: a device buffer of 7 bytes counts as 3.
  _count = static_cast<int>(_buffer->GetSize() / kStride);
  _usage = _buffer->GetUsage();
  _pool = _buffer->GetPool();
}

void* CDx9IndexBuffer::Lock(int first, int count, uint32_t flags) {
  if (!_buffer) return nullptr;
  void* data = nullptr;
  platform::DeviceResult result = platform::DeviceResult::InvalidCall;
  // Negative ranges are what the unsigned device call would refuse anyway.
  if (first >= 0 && count >= 0)
    result =
        _buffer->Lock(static_cast<uint32_t>(first) * kStride, static_cast<uint32_t>(count) * kStride, &data, flags);
  _last_result = static_cast<int>(platform::DeviceResultCode(result));
  return result == platform::DeviceResult::Ok ? data : nullptr;
}

void CDx9IndexBuffer::Unlock() {
  if (_buffer) _buffer->Unlock();
}

platform::DeviceResult CDx9IndexBuffer::Recreate(platform::IGraphicsDevice& device) {
  platform::DeviceResult result = platform::DeviceResult::Ok;
  _buffer = device.CreateIndexBuffer(static_cast<uint32_t>(_count) * kStride, _usage, _pool, &result);
  // Callers test the result and not the pointer, so a null buffer must not come back as Ok.
  if (!_buffer && result == platform::DeviceResult::Ok) result = platform::DeviceResult::InvalidCall;
  return result;
}

}  // namespace zant::kernel_impl
