/*
 * Makes the scene library's device over an IGraphics, runs it and drops it at the end.
 * UseGraphics3dBridge decides whether the graphics device gets this factory or a null one.
 */
#include "kernel/graphics3d/impl/CGraphics3d.h"

#include <IrrlichtDevice.h>

#include "kernel/Kernel.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/graphics3d/impl/CreateDevice3d.h"

namespace zant::kernel_impl {

CGraphics3d::CGraphics3d(int width, int height, int bpp, IGraphics* graphics) {
  // Leaves _device null, a state the destructor and RunDevice both check for; GetDevice then
  // returns null.
  if (!graphics) return;
  const irr::core::dimension2d<irr::u32> size(static_cast<irr::u32>(width), static_cast<irr::u32>(height));
  _device = createDevice(size, static_cast<irr::u8>(bpp), graphics);
}

CGraphics3d::~CGraphics3d() {
  if (_device) _device->drop();
}

void CGraphics3d::RunDevice() {
  if (_device) _device->run();
}

std::unique_ptr<IGraphics3d> CreateGraphics3d(int width, int height, int bpp, IGraphics& graphics) {
  return std::make_unique<CGraphics3d>(width, height, bpp, &graphics);
}

}  // namespace zant::kernel_impl

namespace zant {

void UseGraphics3dBridge(bool on) {
  kernel_impl::SetGraphics3dFactory(on ? kernel_impl::Graphics3dFactory(kernel_impl::CreateGraphics3d) : nullptr);
}

}  // namespace zant
