// An index buffer (16-bit indices) both back ends use: CPU memory, like the vertex buffers.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceResources.h"

namespace zant::platform {

class CMemoryIndexBuffer final : public IDeviceIndexBuffer {
public:
  CMemoryIndexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, uint32_t pool);
  ~CMemoryIndexBuffer() override;
  CMemoryIndexBuffer(const CMemoryIndexBuffer&) = delete;
  CMemoryIndexBuffer& operator=(const CMemoryIndexBuffer&) = delete;

  uint32_t GetSize() const override { return static_cast<uint32_t>(_bytes.size()); }
  uint32_t GetUsage() const override { return _usage; }
  uint32_t GetPool() const override { return _pool; }
  DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
  DeviceResult Unlock() override;

  // Index i of the buffer (the caller checks i < GetSize() / 2).
  uint16_t Index(uint32_t i) const;
  // The largest index in the whole buffer, so draws can be checked without a pass over
  // their indices; worked out again after a lock.
  uint16_t MaxIndex() const;
  const uint8_t* Bytes() const { return _bytes.data(); }
  const std::shared_ptr<DeviceLink>& Link() const { return _ticket.Link(); }

private:
  std::vector<uint8_t> _bytes;
  uint32_t _usage;
  uint32_t _pool;
  int _locks = 0;
  mutable bool _max_known = false;
  mutable uint16_t _max = 0;
  PoolTicket _ticket;
};

}  // namespace zant::platform
