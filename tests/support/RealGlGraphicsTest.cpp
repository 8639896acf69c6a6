#include "support/RealGlGraphicsTest.h"

#include <string>

#include "core/crush_exception.h"
#include "kernel/IGraphics.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"

namespace zant::test {

// Builds the graphics stack from the bottom up: platform window, engine window over it, then the
// graphics manager, which is created once both window pointers are published. TearDown takes it
// apart in reverse. Frame relies on a completed SetUp and captures the picture through the
// window's present hook.
void RealGlGraphicsTest::SetUp() {
  std::string why;
  _platform_window = MakeRealGlWindow(_caption, why);
  if (!_platform_window) {
    if (GlDisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
    GTEST_SKIP() << "no display: " << why;
  }
  _engine_window = std::make_unique<RealEngineWindow>(_platform_window.get());
  kernel::window.Set(core::singleton_ptr<IWindow>(_engine_window.get(), &_alive));
  kernel::window_internal.Set(core::singleton_ptr<IWindowInternal>(_engine_window.get(), &_alive));
  try {
    _manager = kernel_impl::CreateGraphicsSystem(_desc);
  } catch (const core::crush_exception&) {
    FAIL() << "the graphics device could not be made on the GL back end";
  }
  kernel::graphics.Set(_manager->GetGraphics());
  kernel::graphics_internal.Set(_manager->GetGraphicsInternal());
}

void RealGlGraphicsTest::TearDown() {
  kernel::graphics_internal.Reset();
  kernel::graphics.Reset();
  // TearDown also runs after a skipped or failed SetUp, when there may be no manager to destroy.
  if (!_manager.IsEmpty() && _manager.IsAlive()) _manager->Destroy();
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

platform::PixelImage RealGlGraphicsTest::Frame(const std::function<void()>& draw) {
  platform::PixelImage image;
  bool read = false;
  _platform_window->SetPresentHook([&](platform::IGraphicsDevice& device) { read = device.ReadBackBuffer(image); });
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene();
  graphics.Clear(0xFF000000, 1);
  draw();
  graphics.EndScene();
  // The hook refers to this function's locals, so it must be gone before they are.
  _platform_window->SetPresentHook(nullptr);
  EXPECT_TRUE(read);
  return image;
}

}  // namespace zant::test
