// The reset walks around a real Reset of the recording device, which refuses to reset
// while any default-pool object lives.
#include <gmock/gmock.h>

#include "ResourcesFixture.h"

namespace zant::test {
namespace {

using kernel_impl::CDx9Resources;

TEST_F(ResourcesTest, ReleaseForResetLetsTheDeviceResetAndEverythingComesBack) {
  // With depth requested, the target holds both a colour and a depth object in the default pool.
  const target_ptr target =
      resources.CreateTarget(64, 32, true, true, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  const vertex_buffer_ptr vertices =
      resources.CreateVertexBuffer(8004, 24, platform::kUsageWriteOnly, 0x142, platform::kPoolDefault);
  const index_buffer_ptr indices =
      resources.CreateIndexBuffer(12006, platform::kUsageWriteOnly, platform::kPoolDefault);
  const texture_ptr texture = resources.CreateTexture(16, 16);
  const vertex_buffer_ptr managed = resources.CreateVertexBuffer(4, 32, 0, 0x112, platform::kPoolManaged);
  SetPixel(texture.get(), 0, 1, 1, {1, 2, 3, 4});
  ASSERT_GT(device.LiveDefaultPoolObjects(), 0);
  // The refusal shows that the later success comes from ReleaseForReset and not from a device that
  // accepts any reset.
  EXPECT_NE(device.Reset(Parameters()), platform::DeviceResult::Ok);

  // The order matters: release, reset, then restore. Restoring before the reset would put
  // default-pool objects back and the device would refuse again.
  resources.ReleaseForReset();
  EXPECT_EQ(device.LiveDefaultPoolObjects(), 0);
  ASSERT_EQ(device.Reset(Parameters()), platform::DeviceResult::Ok);
  resources.RestoreTargets(platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  resources.RestoreBuffers();

  EXPECT_NE(CDx9Resources::ColourSurface(target.get()), nullptr);
  EXPECT_NE(CDx9Resources::DepthSurface(target.get()), nullptr);
  EXPECT_EQ(target->GetTexture()->GetWidth(), 64);
  ASSERT_NE(CDx9Resources::DeviceBuffer(vertices.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(vertices.get())->GetSize(), 8004u * 24u);
  ASSERT_NE(CDx9Resources::DeviceBuffer(indices.get()), nullptr);
  // 12006 indices of 2 bytes.
  EXPECT_EQ(CDx9Resources::DeviceBuffer(indices.get())->GetSize(), 24012u);
  // A lock of size 0 means the whole buffer in Direct3D, so it succeeds.
  EXPECT_NE(vertices->Lock(0, 0, 0), nullptr);
  vertices->Unlock();
  // Managed objects kept their device objects and their pixels.
  EXPECT_THAT(Pixel(texture.get(), 0, 1, 1), ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_NE(CDx9Resources::DeviceBuffer(managed.get()), nullptr);
  EXPECT_TRUE(log->Entries().empty());
}

TEST_F(ResourcesTest, ReleaseAllLeavesNoDeviceObject) {
  const target_ptr target =
      resources.CreateTarget(8, 8, true, false, platform::kFormatX8R8G8B8, platform::kFormatD24S8);
  const vertex_buffer_ptr vertices = resources.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolDefault);
  const index_buffer_ptr indices = resources.CreateIndexBuffer(6, 0, platform::kPoolDefault);
  // This must come before ReleaseDevice, so that no engine object still holds a device object when
  // the device goes.
  resources.ReleaseAll();
  EXPECT_EQ(device.LiveDefaultPoolObjects(), 0);
  // The pointers above are destroyed after this, at the end of the test, so their destructors run
  // with the device already released.
  device.ReleaseDevice();
  // Engine objects outlive the device, empty.
  EXPECT_EQ(target->GetTexture()->Lock(true), nullptr);
  EXPECT_EQ(vertices->Lock(0, 1, 0), nullptr);
  // Answered from the engine object's own record.
  EXPECT_EQ(indices->GetCount(), 6);
}

}  // namespace
}  // namespace zant::test
