// The device objects a graphics device hands out: textures, surfaces and buffers. Each is
// owned by the caller through std::unique_ptr; destroying one that is still bound unbinds
// it first. Objects of the default pool must all be destroyed before the device's Reset,
// as in Direct3D 9; managed ones survive it.
#pragma once

#include <cstdint>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

// A colour or depth surface: a texture's level, a depth-stencil surface, or one of the
// device's own back buffer and depth buffer (those belong to the device).
class IDeviceSurface {
public:
  virtual ~IDeviceSurface() = default;
  virtual SurfaceDesc GetDesc() const = 0;
};

// A texture with its mip levels. Every level keeps a CPU copy in BGRA bytes (A8R8G8B8 or
// X8R8G8B8 little-endian) with pitch = width × 4, which locks hand out.
class IDeviceTexture {
public:
  virtual ~IDeviceTexture() = default;
  virtual int GetLevelCount() const = 0;
  // False for a level that does not exist.
  virtual bool GetLevelDesc(int level, SurfaceDesc* desc) const = 0;
  // The whole level when rect is null. A rectangle outside the level fails, as LockRect does.
  [[nodiscard]] virtual DeviceResult LockRect(int level, LockedRect* locked, const PixelRect* rect, uint32_t flags) = 0;
  // A write lock uploads what was written.
  virtual DeviceResult UnlockRect(int level) = 0;
  // The surface of a level (owned by the texture); null for a level that does not exist.
  virtual IDeviceSurface* GetSurfaceLevel(int level) = 0;
};

class IDeviceVertexBuffer {
public:
  virtual ~IDeviceVertexBuffer() = default;
  virtual uint32_t GetSize() const = 0;  // bytes
  virtual uint32_t GetFvf() const = 0;
  virtual uint32_t GetUsage() const = 0;
  virtual uint32_t GetPool() const = 0;
  // size 0 locks the rest of the buffer from offset.
  [[nodiscard]] virtual DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual DeviceResult Unlock() = 0;
};

// 16-bit indices.
class IDeviceIndexBuffer {
public:
  virtual ~IDeviceIndexBuffer() = default;
  virtual uint32_t GetSize() const = 0;  // bytes
  virtual uint32_t GetUsage() const = 0;
  virtual uint32_t GetPool() const = 0;
  [[nodiscard]] virtual DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) = 0;
  virtual DeviceResult Unlock() = 0;
};

}  // namespace zant::platform
