// The behaviour every graphics back end shares, as one parameterised suite: each test
// executable instantiates GraphicsDeviceContract with the back ends it can make.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::test {

// A device and the window it draws into; the device goes first.
struct DeviceUnderTest {
  std::unique_ptr<platform::IPlatformWindow> window;
  std::unique_ptr<platform::IGraphicsDevice> device;
};

struct DeviceMaker {
  const char* name;
  // Null with a reason when this machine cannot make one.
  std::function<std::unique_ptr<DeviceUnderTest>(platform::WindowSize size, std::string& why)> make;
};

class GraphicsDeviceContract : public ::testing::TestWithParam<DeviceMaker> {
protected:
  void SetUp() override;

  platform::IGraphicsDevice& device() { return *_made->device; }
  platform::IPlatformWindow& window() { return *_made->window; }

private:
  std::unique_ptr<DeviceUnderTest> _made;
};

// True when the environment demands a real display (ZANT_REQUIRE_DISPLAY=1): a test
// that finds none then fails instead of skipping.
bool DisplayRequired();

std::string MakerName(const ::testing::TestParamInfo<DeviceMaker>& info);
void PrintTo(const DeviceMaker& maker, std::ostream* out);

}  // namespace zant::test
