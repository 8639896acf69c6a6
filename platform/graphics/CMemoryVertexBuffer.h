// A vertex buffer both back ends use: CPU memory, drawn from directly (GL client arrays),
// so a lock never waits for the GPU.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceResources.h"

namespace zant::platform {

class CMemoryVertexBuffer final : public IDeviceVertexBuffer {
public:
  CMemoryVertexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, uint32_t fvf, uint32_t pool);
  ~CMemoryVertexBuffer() override;
  CMemoryVertexBuffer(const CMemoryVertexBuffer&) = delete;
  CMemoryVertexBuffer& operator=(const CMemoryVertexBuffer&) = delete;

  uint32_t GetSize() const override { return static_cast<uint32_t>(_bytes.size()); }
  uint32_t GetFvf() const override { return _fvf; }
  uint32_t GetUsage() const override { return _usage; }
  uint32_t GetPool() const override { return _pool; }
  DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
  DeviceResult Unlock() override;

  const uint8_t* Bytes() const { return _bytes.data(); }
  bool IsLocked() const { return _locks > 0; }
  const std::shared_ptr<DeviceLink>& Link() const { return _ticket.Link(); }

private:
  std::vector<uint8_t> _bytes;
  uint32_t _usage;
  uint32_t _fvf;
  uint32_t _pool;
  int _locks = 0;
  PoolTicket _ticket;
};

}  // namespace zant::platform
