// A texture both back ends use: every level keeps its pixels in CPU memory as BGRA bytes
// (A8R8G8B8 or X8R8G8B8 little-endian), pitch = width × 4, which locks hand out. A back
// end that also keeps the pixels elsewhere (a GL texture) overrides the two hooks.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/CMemorySurface.h"
#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceResources.h"
#include "platform/graphics/ZeroedPixels.h"

namespace zant::platform {

class CMemoryTexture : public IDeviceTexture {
public:
  // levels 0 makes the whole chain down to 1×1. Pixels start as zero bytes.
  CMemoryTexture(std::shared_ptr<DeviceLink> link, int width, int height, int levels, uint32_t usage, uint32_t format,
                 uint32_t pool);
  ~CMemoryTexture() override;
  CMemoryTexture(const CMemoryTexture&) = delete;
  CMemoryTexture& operator=(const CMemoryTexture&) = delete;

  // The formats whose pixels this texture keeps (4 bytes each).
  static bool IsSupportedFormat(uint32_t format);
  // The levels a chain of `levels` (0 = full) has for a width × height level 0.
  static int LevelCountFor(int width, int height, int levels);

  int GetLevelCount() const override { return static_cast<int>(_levels.size()); }
  bool GetLevelDesc(int level, SurfaceDesc* desc) const override;
  DeviceResult LockRect(int level, LockedRect* locked, const PixelRect* rect, uint32_t flags) override;
  DeviceResult UnlockRect(int level) override;
  IDeviceSurface* GetSurfaceLevel(int level) override;

  int Width(int level) const { return _levels[static_cast<size_t>(level)].width; }
  int Height(int level) const { return _levels[static_cast<size_t>(level)].height; }
  uint8_t* Pixels(int level) { return _levels[static_cast<size_t>(level)].pixels.data(); }
  const uint8_t* Pixels(int level) const { return _levels[static_cast<size_t>(level)].pixels.data(); }
  uint32_t Format() const { return _format; }
  uint32_t Usage() const { return _usage; }
  bool IsRenderTarget() const { return (_usage & kUsageRenderTarget) != 0; }
  const std::shared_ptr<DeviceLink>& Link() const { return _ticket.Link(); }

protected:
  // Before a lock hands the pixels out (a render target reads its drawing back).
  virtual void BeforeLock(int /*level*/) {}
  // After a write lock ends.
  virtual void AfterWrite(int /*level*/) {}

private:
  DeviceResult LockLevel(int level, LockedRect* locked, const PixelRect* rect, uint32_t flags);

  struct Level {
    int width = 0;
    int height = 0;
    ZeroedPixels pixels;
    bool locked = false;
    bool writing = false;
    std::unique_ptr<CMemorySurface> surface;
  };

  uint32_t _usage;
  uint32_t _format;
  uint32_t _pool;
  std::vector<Level> _levels;
  PoolTicket _ticket;
};

}  // namespace zant::platform
