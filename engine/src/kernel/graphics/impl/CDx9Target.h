// A render target: a colour texture of the device's render-target kind (embedded, its
// references count on the target) and, when asked for, its own depth-stencil surface.
// Both live in the default pool, so they are dropped before a device reset and made
// again after it, black.
#pragma once

#include <cstdint>
#include <memory>

#include "core/object_chain.h"
#include "core/referrable.h"
#include "kernel/ITarget.h"
#include "kernel/graphics/impl/CDx9IncTexture.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace zant::kernel_impl {

class CDx9Target final : public ITarget, public core::object_chain<CDx9Target>, public core::referrable {
public:
  CDx9Target(std::unique_ptr<platform::IDeviceTexture> texture, std::unique_ptr<platform::IDeviceSurface> depth,
             core::int_size image_size, bool alpha);

  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  texture_ptr GetTexture() override { return texture_ptr(&_texture); }

  // Drops the texture and the depth surface (before a reset, or for good).
  void ReleaseDevice();
  // Makes both again at the texture's size; false (logged) leaves the target empty.
  bool Recreate(platform::IGraphicsDevice& device, uint32_t colour_format, uint32_t depth_format);

  CDx9IncTexture& Texture() { return _texture; }
  platform::IDeviceSurface* Depth() const { return _depth.get(); }
  bool HasDepth() const { return _has_depth; }
  bool HasAlpha() const { return _alpha; }

private:
  CDx9IncTexture _texture{this};
  std::unique_ptr<platform::IDeviceSurface> _depth;
  bool _has_depth;
  bool _alpha;
};

}  // namespace zant::kernel_impl
