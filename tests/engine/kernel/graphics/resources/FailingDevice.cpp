/*
 * Builds the CPU-memory objects that a test device hands out in place of graphics hardware. Each
 * creation call first looks at its failure switch, then either reports the configured result with
 * a null pointer or returns a new object that the caller owns. Textures and buffers keep their
 * bytes in vectors, so a lock is just a checked pointer into that memory and an unlock does
 * nothing. The result pointer is optional in every creation call, and is set on success as well as
 * on failure.
 */
#include "FailingDevice.h"

#include <algorithm>
#include <cstdint>

namespace zant::test {
namespace {

using platform::DeviceResult;

// Writes the reason only if the caller asked for it, so a null result is allowed.
DeviceResult Fail(DeviceResult* result, DeviceResult why) {
  if (result) *result = why;
  return why;
}

// Carries a description and no pixels. It serves both as a depth surface and as the face of one
// texture level.
class Surface final : public platform::IDeviceSurface {
public:
  explicit Surface(platform::SurfaceDesc desc) : _desc(desc) {}
  platform::SurfaceDesc GetDesc() const override { return _desc; }

private:
  platform::SurfaceDesc _desc;
};

// Holds one Surface and one zeroed pixel block per level, at the same index in both vectors. They
// are filled only in the constructor, which keeps the pointers from GetSurfaceLevel and LockRect
// valid while the texture lives.
class Texture final : public platform::IDeviceTexture {
public:
  Texture(int width, int height, int levels, uint32_t usage, uint32_t format, uint32_t pool, bool lockable)
      : _lockable(lockable) {
    for (int level = 0; level < levels; ++level) {
      // Each level halves the one before and stops at 1: for 300 × 20, level 5 is 9 × 1, because
      // 20 >> 5 is 0 and is raised to 1.
      platform::SurfaceDesc desc{format, usage, pool, std::max(1, width >> level), std::max(1, height >> level)};
      _surfaces.emplace_back(desc);
      // Four bytes a pixel whatever the format says, so a 16-bit texture gets twice the memory its
      // format needs.
      _pixels.emplace_back(static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height) * 4, uint8_t{0});
    }
  }

  int GetLevelCount() const override { return static_cast<int>(_surfaces.size()); }
  // On a level out of range desc is left untouched.
  bool GetLevelDesc(int level, platform::SurfaceDesc* desc) const override {
    if (level < 0 || level >= GetLevelCount()) return false;
    *desc = _surfaces[static_cast<size_t>(level)].GetDesc();
    return true;
  }
  // The flags are ignored and no lock state is kept, so repeated locks succeed. On failure locked
  // is not written.
  DeviceResult LockRect(int level, platform::LockedRect* locked, const platform::PixelRect* rect, uint32_t) override {
    platform::SurfaceDesc desc;
    if (!_lockable || !GetLevelDesc(level, &desc)) return DeviceResult::InvalidCall;
    platform::PixelRect area{0, 0, desc.width, desc.height};
    if (rect) area = *rect;
    // right and bottom are exclusive, so they may equal the level's size, while a rectangle
    // without any area is refused.
    if (area.left < 0 || area.top < 0 || area.right > desc.width || area.bottom > desc.height ||
        area.left >= area.right || area.top >= area.bottom)
      return DeviceResult::InvalidCall;
    // The pitch is that of the whole level even for a partial lock; stepping by it reaches the
    // same column in the next row.
    locked->pitch = desc.width * 4;
    // Points at the rectangle's first pixel: in a level 8 wide, left 3 and top 2 give (2 × 8 + 3)
    // × 4 = 76 bytes.
    locked->bits =
        _pixels[static_cast<size_t>(level)].data() +
        (static_cast<size_t>(area.top) * static_cast<size_t>(desc.width) + static_cast<size_t>(area.left)) * 4;
    return DeviceResult::Ok;
  }
  DeviceResult UnlockRect(int) override { return DeviceResult::Ok; }
  // The texture keeps ownership of the surface; callers must not free it or use it after the
  // texture is gone.
  platform::IDeviceSurface* GetSurfaceLevel(int level) override {
    return level >= 0 && level < GetLevelCount() ? &_surfaces[static_cast<size_t>(level)] : nullptr;
  }

private:
  bool _lockable;
  std::vector<Surface> _surfaces;
  std::vector<std::vector<uint8_t>> _pixels;
};

// GetFvf answers for vertex buffers; index buffers have none.
template <class Interface>
class Buffer final : public Interface {
public:
  Buffer(uint32_t size, uint32_t usage, uint32_t fvf, uint32_t pool)
      : _bytes(size), _usage(usage), _fvf(fvf), _pool(pool) {}
  uint32_t GetSize() const override { return static_cast<uint32_t>(_bytes.size()); }
  uint32_t GetUsage() const override { return _usage; }
  uint32_t GetPool() const override { return _pool; }
  // Not marked override because the index buffer interface has no such method and the template
  // would not compile for it; for vertex buffers it overrides by its signature.
  uint32_t GetFvf() const { return _fvf; }
  DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t) override {
    // Size 0 means everything from offset to the end. The min stops the unsigned subtraction from
    // wrapping: with 100 bytes and offset 120 the size stays 0, and the next check refuses it.
    if (size == 0) size = GetSize() - std::min(offset, GetSize());
    // Added in 64 bits, since a 32-bit sum could wrap and pass: offset 0xFFFFFFFF with size 2
    // would become 1.
    if (uint64_t{offset} + size > GetSize()) return DeviceResult::InvalidCall;
    *data = _bytes.data() + offset;
    return DeviceResult::Ok;
  }
  DeviceResult Unlock() override { return DeviceResult::Ok; }

private:
  std::vector<uint8_t> _bytes;
  uint32_t _usage;
  uint32_t _fvf;
  uint32_t _pool;
};

}  // namespace

std::unique_ptr<platform::IDeviceTexture> FailingDevice::CreateTexture(int width, int height, int levels,
                                                                       uint32_t usage, uint32_t format, uint32_t pool,
                                                                       DeviceResult* result) {
  if (fail_textures || width <= 0 || height <= 0 || levels <= 0) {
    // The switch wins over bad arguments: with fail_textures set even a zero width reports the
    // configured failure, otherwise it reports InvalidCall.
    Fail(result, fail_textures ? failure : DeviceResult::InvalidCall);
    return {};
  }
  if (result) *result = DeviceResult::Ok;
  // Lockability is decided here for the life of the texture; changing unlockable_format later
  // affects only new ones.
  return std::make_unique<Texture>(width, height, levels, usage, format, pool, format != unlockable_format);
}

std::unique_ptr<platform::IDeviceSurface> FailingDevice::CreateDepthStencilSurface(int width, int height,
                                                                                   uint32_t format,
                                                                                   DeviceResult* result) {
  if (fail_depth) {
    Fail(result, failure);
    return {};
  }
  if (result) *result = DeviceResult::Ok;
  // Depth surfaces are described as default-pool, and their size is taken as given, without the
  // check that textures get.
  return std::make_unique<Surface>(
      platform::SurfaceDesc{format, platform::kUsageDepthStencil, platform::kPoolDefault, width, height});
}

std::unique_ptr<platform::IDeviceVertexBuffer> FailingDevice::CreateVertexBuffer(uint32_t size, uint32_t usage,
                                                                                 uint32_t fvf, uint32_t pool,
                                                                                 DeviceResult* result) {
  if (fail_vertex_buffers) {
    Fail(result, failure);
    return {};
  }
  if (result) *result = DeviceResult::Ok;
  return std::make_unique<Buffer<platform::IDeviceVertexBuffer>>(size, usage, fvf, pool);
}

std::unique_ptr<platform::IDeviceIndexBuffer> FailingDevice::CreateIndexBuffer(uint32_t size, uint32_t usage,
                                                                               uint32_t pool, DeviceResult* result) {
  if (fail_index_buffers) {
    Fail(result, failure);
    return {};
  }
  if (result) *result = DeviceResult::Ok;
  // Index buffers have no vertex format, so the shared template gets 0 for it.
  return std::make_unique<Buffer<platform::IDeviceIndexBuffer>>(size, usage, 0u, pool);
}

}  // namespace zant::test
