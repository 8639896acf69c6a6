/*
 * Serves image files from memory and gives tests direct access to texture pixels. ImageFiles
 * publishes itself through kernel::fs for its own lifetime and answers reads from its map. The
 * pixel helpers go from an engine texture to the platform texture beneath it and lock a single
 * pixel of one level.
 */
#include "ResourcesFixture.h"

#include "kernel/file_system/impl/CReadMemory.h"
#include "kernel/kernel.h"

namespace zant::test {

ImageFiles::ImageFiles() { kernel::fs.Set(core::singleton_ptr<IFileSystem>(this, &_alive)); }

ImageFiles::~ImageFiles() {
  // Cleared before the reset, while the flag whose address singleton_ptr was given still exists.
  _alive = false;
  kernel::fs.Reset();
}

read_data_ptr ImageFiles::ReadFile(const char* name) {
  // A null name ends like an unknown one, because find would otherwise build a std::string from
  // null.
  const auto found = name ? files.find(name) : files.end();
  if (found == files.end()) return nullptr;
  return read_data_ptr(
      new kernel_impl::CReadMemory(found->second.data(), static_cast<unsigned>(found->second.size()), nullptr));
}

// EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot be used
// in a constructor.
ResourcesTest::ResourcesTest() { EXPECT_EQ(device.CreateDevice(Parameters(), 0), platform::DeviceResult::Ok); }

platform::PresentParameters ResourcesTest::Parameters() {
  platform::PresentParameters parameters;
  parameters.back_buffer_width = 800;
  parameters.back_buffer_height = 600;
  parameters.back_buffer_format = platform::kFormatX8R8G8B8;
  parameters.back_buffer_count = 1;
  parameters.swap_effect = platform::kSwapDiscard;
  parameters.enable_auto_depth_stencil = true;
  parameters.auto_depth_stencil_format = platform::kFormatD24S8;
  return parameters;
}

std::vector<uint8_t> ResourcesTest::Pixel(ITexture* texture, int level, int x, int y) {
  platform::IDeviceTexture* device_texture = kernel_impl::CDx9Resources::DeviceTexture(texture);
  platform::LockedRect locked;
  if (!device_texture) return {};
  // Right and bottom are one past the pixel: (2, 3) locks 2, 3, 3, 4, and bits then points at that
  // pixel.
  const platform::PixelRect rect{x, y, x + 1, y + 1};
  if (device_texture->LockRect(level, &locked, &rect, platform::kLockReadOnly) != platform::DeviceResult::Ok) return {};
  const auto* bytes = static_cast<const uint8_t*>(locked.bits);
  // Copied out before the unlock, after which the pointer is no longer valid.
  std::vector<uint8_t> pixel(bytes, bytes + 4);
  device_texture->UnlockRect(level);
  return pixel;
}

void ResourcesTest::SetPixel(ITexture* texture, int level, int x, int y, std::vector<uint8_t> bgra) {
  platform::IDeviceTexture* device_texture = kernel_impl::CDx9Resources::DeviceTexture(texture);
  platform::LockedRect locked;
  const platform::PixelRect rect{x, y, x + 1, y + 1};
  ASSERT_TRUE(device_texture);
  ASSERT_EQ(device_texture->LockRect(level, &locked, &rect, 0), platform::DeviceResult::Ok);
  // Copies as many bytes as it is given, so a 32-bit pixel needs exactly four.
  std::copy(bgra.begin(), bgra.end(), static_cast<uint8_t*>(locked.bits));
  device_texture->UnlockRect(level);
}

int ResourcesTest::LevelCount(ITexture* texture) {
  platform::IDeviceTexture* device_texture = kernel_impl::CDx9Resources::DeviceTexture(texture);
  return device_texture ? device_texture->GetLevelCount() : 0;
}

}  // namespace zant::test
