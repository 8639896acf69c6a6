// A buffer of 16-bit indices: the device buffer and what it takes to make it again after
// a reset (buffers outside the managed pool do not survive one).
#pragma once

#include <cstdint>
#include <memory>

#include "core/object_chain.h"
#include "core/referrable.h"
#include "kernel/IIndexBuffer.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

class CDx9IndexBuffer final : public IIndexBuffer, public core::object_chain<CDx9IndexBuffer>, public core::referrable {
public:
  static constexpr int kStride = 2;

  // Count, usage and pool come from the buffer itself.
  explicit CDx9IndexBuffer(std::unique_ptr<platform::IDeviceIndexBuffer> buffer);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  void* Lock(int first, int count, uint32_t flags) override;
  void Unlock() override;
  int GetCount() const override { return _count; }
  int GetLastResult() const override { return _last_result; }

  uint32_t GetUsage() const { return _usage; }
  uint32_t GetPool() const { return _pool; }
  platform::IDeviceIndexBuffer* DeviceBuffer() const { return _buffer.get(); }
  void ReleaseDevice() { _buffer.reset(); }
  // A new device buffer with this one's count, usage and pool.
  platform::DeviceResult Recreate(platform::IGraphicsDevice& device);

private:
  std::unique_ptr<platform::IDeviceIndexBuffer> _buffer;
  int _count = 0;
  uint32_t _usage = 0;
  uint32_t _pool = 0;
  int _last_result = 0;
};

}  // namespace zant::kernel_impl
