// Makes the OpenGL device on a real SDL window: SDL's offscreen driver first (Mesa's EGL
// needs no display), else whatever display the environment gives (a private Xvfb in
// scripts/run-tests.sh).
#pragma once

#include <memory>
#include <string>

#include "tests/platform/graphics/DeviceContract.h"

namespace zant::test {

std::unique_ptr<DeviceUnderTest> MakeGlDevice(platform::WindowSize size, std::string& why);

}  // namespace zant::test
