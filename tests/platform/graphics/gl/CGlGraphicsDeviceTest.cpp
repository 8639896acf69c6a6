// The device contract on the OpenGL device.
#include <gtest/gtest.h>

#include "tests/platform/graphics/DeviceContract.h"
#include "tests/platform/graphics/gl/GlDeviceMaker.h"

namespace {

using zant::test::DeviceMaker;
using zant::test::GraphicsDeviceContract;

INSTANTIATE_TEST_SUITE_P(Real, GraphicsDeviceContract,
                         ::testing::Values(DeviceMaker{"OpenGL", zant::test::MakeGlDevice}), zant::test::MakerName);

}  // namespace
