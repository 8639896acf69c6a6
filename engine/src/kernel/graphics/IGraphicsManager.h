// Manager of the graphics device.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IGraphics.h"
#include "kernel/IGraphics3d.h"
#include "kernel/IGraphicsInternal.h"

namespace zant::kernel_impl {

// GetGraphics3d can answer an empty pointer: CDx9Graphics does so when no 3D factory was set
// before it was created, so test it before use.
class IGraphicsManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IGraphics> GetGraphics() = 0;
  virtual core::singleton_ptr<IGraphicsInternal> GetGraphicsInternal() = 0;
  virtual core::singleton_ptr<IGraphics3d> GetGraphics3d() = 0;
};

}  // namespace zant::kernel_impl
