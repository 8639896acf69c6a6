// A vertex buffer: the device buffer and what it takes to make it again after a reset
// (buffers outside the managed pool do not survive one).
#pragma once

#include <cstdint>
#include <memory>

#include "core/object_chain.h"
#include "core/referrable.h"
#include "kernel/IVertexBuffer.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

class CDx9VertexBuffer final : public IVertexBuffer,
                               public core::object_chain<CDx9VertexBuffer>,
                               public core::referrable {
public:
  // Count, usage, format and pool come from the buffer itself; a stride of 0 counts as 1.
  CDx9VertexBuffer(std::unique_ptr<platform::IDeviceVertexBuffer> buffer, int stride);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  void* Lock(int first, int count, uint32_t flags) override;
  void Unlock() override;
  int GetCount() const override { return _count; }
  int GetStride() const override { return _stride; }
  int GetFormat() const override { return static_cast<int>(_format); }
  int GetLastResult() const override { return _last_result; }

  uint32_t GetUsage() const { return _usage; }
  uint32_t GetPool() const { return _pool; }
  platform::IDeviceVertexBuffer* DeviceBuffer() const { return _buffer.get(); }
  void ReleaseDevice() { _buffer.reset(); }
  // A new device buffer with this one's count, stride, usage, format and pool.
  platform::DeviceResult Recreate(platform::IGraphicsDevice& device);

private:
  std::unique_ptr<platform::IDeviceVertexBuffer> _buffer;
  int _count = 0;
  int _stride;
  uint32_t _format = 0;
  uint32_t _usage = 0;
  uint32_t _pool = 0;
  int _last_result = 0;
};

}  // namespace zant::kernel_impl
