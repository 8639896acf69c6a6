/*
 * Keeps a render target's colour texture and optional depth surface together through release and
 * recreation. Size, alpha choice and whether depth was wanted stay in the target while the device
 * objects are gone.
 */
#include "kernel/graphics/impl/CDx9Target.h"

#include "kernel/SafeLog.h"

namespace zant::kernel_impl {

CDx9Target::CDx9Target(std::unique_ptr<platform::IDeviceTexture> texture,
                       std::unique_ptr<platform::IDeviceSurface> depth, core::int_size image_size, bool alpha)
    : _depth(std::move(depth)), _has_depth(_depth != nullptr), _alpha(alpha) {
  _texture.Attach(std::move(texture), image_size);
}

void CDx9Target::ReleaseDevice() {
  _depth.reset();
  _texture.ReleaseDevice();
}

bool CDx9Target::Recreate(platform::IGraphicsDevice& device, uint32_t colour_format, uint32_t depth_format) {
  ReleaseDevice();
  // Read after the release, so _texture has to keep its size without a device texture.
  const core::int_size size = _texture.GetSize();
  auto texture = device.CreateTexture(size.width, size.height, 1, platform::kUsageRenderTarget,
                                      _alpha ? platform::kFormatA8R8G8B8 : colour_format, platform::kPoolDefault);
  if (!texture) {
    log::Warning("Error: can't recreate render target texture.");
    return false;
  }
  std::unique_ptr<platform::IDeviceSurface> depth;
  if (_has_depth) {
    depth = device.CreateDepthStencilSurface(size.width, size.height, depth_format);
    if (!depth) {
      log::Warning("Error: can't recreate render target depth buffer.");
      return false;
    }
  }
  // Stored only once both exist, so a failure above leaves the target empty.
  _depth = std::move(depth);
  _texture.Attach(std::move(texture), _texture.GetImageSize());
  return true;
}

}  // namespace zant::kernel_impl
