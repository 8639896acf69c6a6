#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/window/headless/CHeadlessWindow.h"
#include "tests/platform/graphics/DeviceContract.h"

namespace {

using namespace zant::platform;
using zant::test::DeviceMaker;
using zant::test::DeviceUnderTest;
using zant::test::GraphicsDeviceContract;

std::unique_ptr<DeviceUnderTest> MakeRecording(WindowSize size, std::string& why) {
  auto made = std::make_unique<DeviceUnderTest>();
  made->window = std::make_unique<CHeadlessWindow>(WindowDesc{size, "contract", false});
  made->device = made->window->CreateGraphicsDevice(&why);
  return made->device ? std::move(made) : nullptr;
}

INSTANTIATE_TEST_SUITE_P(Headless, GraphicsDeviceContract, ::testing::Values(DeviceMaker{"Recording", MakeRecording}),
                         zant::test::MakerName);

TEST(CRecordingGraphicsDeviceTest, KeepsEveryCallInOrderWithItsResult) {
  CRecordingGraphicsDevice device({8, 8});
  PresentParameters parameters;
  parameters.enable_auto_depth_stencil = true;
  parameters.auto_depth_stencil_format = kFormatD24S8;
  ASSERT_EQ(device.CreateDevice(parameters, 0), DeviceResult::Ok);
  device.ClearCalls();
  EXPECT_EQ(device.BeginScene(), DeviceResult::Ok);
  EXPECT_EQ(device.BeginScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device.Clear(kClearTarget | kClearZBuffer, 0xFF102030, 0.25f, 3), DeviceResult::Ok);
  EXPECT_EQ(device.Present(), DeviceResult::InvalidCall);
  EXPECT_EQ(device.EndScene(), DeviceResult::Ok);
  EXPECT_EQ(device.Present(), DeviceResult::Ok);

  const std::vector<RecordedCall> expected = {
      {BeginSceneCall{}, DeviceResult::Ok},
      {BeginSceneCall{}, DeviceResult::InvalidCall},
      {ClearCall{kClearTarget | kClearZBuffer, 0xFF102030, 0.25f, 3}, DeviceResult::Ok},
      {PresentCall{}, DeviceResult::InvalidCall},
      {EndSceneCall{}, DeviceResult::Ok},
      {PresentCall{}, DeviceResult::Ok},
  };
  EXPECT_EQ(device.Calls(), expected);

  device.ClearCalls();
  EXPECT_TRUE(device.Calls().empty());
  EXPECT_EQ(device.EndScene(), DeviceResult::InvalidCall) << "forgetting the record keeps the device's state";
}

TEST(CRecordingGraphicsDeviceTest, BackBufferStartsBlack) {
  CRecordingGraphicsDevice device({3, 2});
  PixelImage image;
  ASSERT_TRUE(device.ReadBackBuffer(image));
  EXPECT_EQ(image.pixels, std::vector<Argb>(6, 0xFF000000));
}

}  // namespace
