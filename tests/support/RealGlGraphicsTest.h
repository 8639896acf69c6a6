// A test fixture with the real graphics device on a real GL window, published through
// kernel::window and kernel::graphics for each test. Without a display the test is
// skipped, or fails when ZANT_REQUIRE_DISPLAY=1.
#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "kernel/KernelDesc.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "platform/graphics/DeviceTypes.h"
#include "support/RealGlWindow.h"

namespace zant::test {

class RealGlGraphicsTest : public ::testing::Test {
protected:
  explicit RealGlGraphicsTest(const char* caption) : _caption(caption) {}

  void SetUp() override;
  void TearDown() override;

  // One frame cleared to black with `draw` inside it, read back at the present.
  platform::PixelImage Frame(const std::function<void()>& draw);

  // What SetUp makes the graphics device with; a fixture may change it before SetUp.
  GraphicsDesc _desc;
  std::unique_ptr<platform::IPlatformWindow> _platform_window;
  std::unique_ptr<RealEngineWindow> _engine_window;
  core::singleton_ptr<kernel_impl::IGraphicsManager> _manager;
  bool _alive = true;

private:
  const char* _caption;
};

}  // namespace zant::test
