/*
 * Gives the engine a view of a device vertex buffer in which ranges are counted in vertices and
 * turned into bytes by the stride. What the constructor reads from the device buffer stays after
 * its release, for Recreate to use.
 */
#include "kernel/graphics/impl/CDx9VertexBuffer.h"

namespace zant::kernel_impl {

CDx9VertexBuffer::CDx9VertexBuffer(std::unique_ptr<platform::IDeviceVertexBuffer> buffer, int stride)
    : _buffer(std::move(buffer)), _stride(stride > 0 ? stride : 1) {
  if (!_buffer) return;
  // The stride is at least 1, so the division is defined; 100 bytes at stride 32 count as 3
  // vertices.
  _count = static_cast<int>(_buffer->GetSize() / static_cast<uint32_t>(_stride));
  _format = _buffer->GetFvf();
  _usage = _buffer->GetUsage();
  _pool = _buffer->GetPool();
}

void* CDx9VertexBuffer::Lock(int first, int count, uint32_t flags) {
  if (!_buffer) return nullptr;
  void* data = nullptr;
  platform::DeviceResult result = platform::DeviceResult::InvalidCall;
  // Negative ranges are what the unsigned device call would refuse anyway.
  if (first >= 0 && count >= 0) {
    // Multiplied in 64 bits, because vertex 200000000 at stride 32 starts at byte 6400000000,
    // which in 32 bits would wrap to 2105032704 and lock the wrong place.
    const uint64_t offset = uint64_t{static_cast<uint32_t>(first)} * static_cast<uint32_t>(_stride);
    const uint64_t size = uint64_t{static_cast<uint32_t>(count)} * static_cast<uint32_t>(_stride);
    if (offset <= UINT32_MAX && size <= UINT32_MAX)
      result = _buffer->Lock(static_cast<uint32_t>(offset), static_cast<uint32_t>(size), &data, flags);
  }
  _last_result = static_cast<int>(platform::DeviceResultCode(result));
  return result == platform::DeviceResult::Ok ? data : nullptr;
}

void CDx9VertexBuffer::Unlock() {
  if (_buffer) _buffer->Unlock();
}

platform::DeviceResult CDx9VertexBuffer::Recreate(platform::IGraphicsDevice& device) {
  platform::DeviceResult result = platform::DeviceResult::Ok;
  _buffer = device.CreateVertexBuffer(static_cast<uint32_t>(_count) * static_cast<uint32_t>(_stride), _usage, _format,
                                      _pool, &result);
  // RestoreBuffers looks at the result alone, so a null buffer must not report Ok.
  if (!_buffer && result == platform::DeviceResult::Ok) result = platform::DeviceResult::InvalidCall;
  return result;
}

}  // namespace zant::kernel_impl
