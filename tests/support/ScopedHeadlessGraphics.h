// The real graphics device on the recording back end, published through kernel::graphics
// for its lifetime, over a fake engine window (published through kernel::window). For
// tests of code that loads textures or registers render states through the kernel.
#pragma once

#include "kernel/KernelDesc.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "support/FakeGraphicsWindow.h"

namespace zant::test {

class ScopedHeadlessGraphics {
public:
  explicit ScopedHeadlessGraphics(const GraphicsDesc& desc = GraphicsDesc());
  ~ScopedHeadlessGraphics();
  ScopedHeadlessGraphics(const ScopedHeadlessGraphics&) = delete;
  ScopedHeadlessGraphics& operator=(const ScopedHeadlessGraphics&) = delete;

  kernel_impl::CDx9Graphics& graphics() { return *kernel_impl::CDx9Graphics::Instance(); }
  platform::CRecordingGraphicsDevice& device() { return *_window.platform.device; }

private:
  FakeWindow _window;
  bool _window_alive = true;
  core::singleton_ptr<kernel_impl::IGraphicsManager> _manager;
};

}  // namespace zant::test
