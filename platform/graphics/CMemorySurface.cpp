#include "platform/graphics/CMemorySurface.h"

#include "platform/graphics/CDeviceModel.h"

namespace zant::platform {

CMemorySurface::CMemorySurface(std::shared_ptr<DeviceLink> link, const SurfaceDesc& desc, CMemoryTexture* texture,
                               int level, bool device_owned)
    : _desc(desc),
      _texture(texture),
      _level(level),
      _device_owned(device_owned),
      // A level counts through its texture; the device's own surfaces never count.
      _ticket(std::move(link), texture != nullptr || device_owned ? kPoolManaged : desc.pool) {}

CMemorySurface::~CMemorySurface() {
  if (CDeviceModel* model = Link()->model) model->Forget(this);
}

}  // namespace zant::platform
