// A surface both back ends use: a texture's level (its pixels live in the texture), a
// depth-stencil surface, or the device's own back buffer or depth buffer.
#pragma once

#include <memory>

#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceResources.h"

namespace zant::platform {

class CMemoryTexture;

class CMemorySurface : public IDeviceSurface {
public:
  // A texture's level: the texture owns it. A free surface (texture null) counts in its
  // pool's objects unless `device_owned`.
  CMemorySurface(std::shared_ptr<DeviceLink> link, const SurfaceDesc& desc, CMemoryTexture* texture, int level,
                 bool device_owned);
  ~CMemorySurface() override;
  CMemorySurface(const CMemorySurface&) = delete;
  CMemorySurface& operator=(const CMemorySurface&) = delete;

  SurfaceDesc GetDesc() const override { return _desc; }

  CMemoryTexture* Texture() const { return _texture; }
  int Level() const { return _level; }
  bool IsDeviceOwned() const { return _device_owned; }
  const std::shared_ptr<DeviceLink>& Link() const { return _ticket.Link(); }

private:
  SurfaceDesc _desc;
  CMemoryTexture* _texture;
  int _level;
  bool _device_owned;
  PoolTicket _ticket;
};

}  // namespace zant::platform
