/*
 * Publishes the fake window under both its interfaces before creating the graphics system, then
 * publishes the device's two interfaces. Teardown mirrors this, keeping the window published until
 * the manager is gone.
 */
#include "support/ScopedHeadlessGraphics.h"

#include "kernel/kernel.h"

namespace zant::test {

ScopedHeadlessGraphics::ScopedHeadlessGraphics(const GraphicsDesc& desc) {
  kernel::window.Set(core::singleton_ptr<IWindow>(&_window, &_window_alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(&_window, &_window_alive));
  _manager = kernel_impl::CreateGraphicsSystem(desc);
  kernel::graphics.Set(_manager->GetGraphics());
  kernel::graphics_internal.Set(_manager->GetGraphicsInternal());
}

ScopedHeadlessGraphics::~ScopedHeadlessGraphics() {
  kernel::graphics_internal.Reset();
  kernel::graphics.Reset();
  // Skipped when creation gave no manager or it has already been destroyed.
  if (!_manager.IsEmpty() && _manager.IsAlive()) _manager->Destroy();
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

}  // namespace zant::test
