/*
 * Builds a mip chain in CPU memory and lends out pointers to its pixels, one lock per level at a
 * time. LockRect wraps LockLevel so that each outcome, refusals included, reaches the link's
 * listener. A lock records whether it may write, and UnlockRect uses that record to decide if
 * AfterWrite runs. Callers must unlock a level before locking it again, while different levels can
 * be locked together.
 */
#include "platform/graphics/CMemoryTexture.h"

#include <algorithm>

#include "platform/graphics/CDeviceModel.h"

namespace zant::platform {

bool CMemoryTexture::IsSupportedFormat(uint32_t format) {
  return format == kFormatA8R8G8B8 || format == kFormatX8R8G8B8;
}

int CMemoryTexture::LevelCountFor(int width, int height, int levels) {
  int full = 1;
  // Halves the longer side with integer division until it reaches 1: 256 × 64 runs through 128,
  // 64, 32, 16, 8, 4, 2, 1 and gives 9 levels.
  for (int size = std::max(width, height); size > 1; size /= 2) ++full;
  return levels <= 0 ? full : std::min(levels, full);
}

CMemoryTexture::CMemoryTexture(std::shared_ptr<DeviceLink> link, int width, int height, int levels, uint32_t usage,
                               uint32_t format, uint32_t pool)
    : _usage(usage), _format(format), _pool(pool), _ticket(link, pool) {
  const int count = LevelCountFor(width, height, levels);
  _levels.resize(static_cast<size_t>(count));
  int w = width;
  int h = height;
  for (int i = 0; i < count; ++i) {
    Level& level = _levels[static_cast<size_t>(i)];
    level.width = w;
    level.height = h;
    level.pixels = ZeroedPixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The surface keeps a plain pointer back to this texture, so it must not outlive it; holding
    // it in the level ends both together.
    level.surface = std::make_unique<CMemorySurface>(link, SurfaceDesc{format, usage, pool, w, h}, this, i, false);
    // A side that reaches 1 stays there while the other goes on halving: 8 × 2 becomes 4 × 1, 2 ×
    // 1, 1 × 1.
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
  }
}

CMemoryTexture::~CMemoryTexture() {
  if (CDeviceModel* model = Link()->model) model->Forget(this);
}

bool CMemoryTexture::GetLevelDesc(int level, SurfaceDesc* desc) const {
  if (level < 0 || level >= GetLevelCount() || desc == nullptr) return false;
  const Level& l = _levels[static_cast<size_t>(level)];
  *desc = SurfaceDesc{_format, _usage, _pool, l.width, l.height};
  return true;
}

DeviceResult CMemoryTexture::LockRect(int level, LockedRect* locked, const PixelRect* rect, uint32_t flags) {
  LockCall call{LockCall::LockRect, this, level, rect == nullptr, rect != nullptr ? *rect : PixelRect{}, 0, 0, flags};
  return ReportLock(*Link(), call, LockLevel(level, locked, rect, flags));
}

DeviceResult CMemoryTexture::LockLevel(int level, LockedRect* locked, const PixelRect* rect, uint32_t flags) {
  if (level < 0 || level >= GetLevelCount() || locked == nullptr) return DeviceResult::InvalidCall;
  Level& l = _levels[static_cast<size_t>(level)];
  if (l.locked) return DeviceResult::InvalidCall;
  PixelRect area{0, 0, l.width, l.height};
  if (rect != nullptr) {
    // A shadow copy has no driver to catch a rectangle outside it: refuse it, as LockRect does.
    if (rect->left < 0 || rect->top < 0 || rect->right > l.width || rect->bottom > l.height ||
        rect->left >= rect->right || rect->top >= rect->bottom) {
      *locked = LockedRect{};
      return DeviceResult::InvalidCall;
    }
    area = *rect;
  }
  // Runs after the checks, so a refused lock never calls the hook, and before the caller gets the
  // pointer.
  BeforeLock(level);
  l.locked = true;
  l.writing = (flags & kLockReadOnly) == 0;
  // In a level 16 pixels wide, left 2 and top 3 give (3 × 16 + 2) × 4 = 200 bytes; the pitch stays
  // 64, the full row, however narrow the rectangle is.
  const size_t offset =
      (static_cast<size_t>(area.top) * static_cast<size_t>(l.width) + static_cast<size_t>(area.left)) * 4;
  locked->bits = l.pixels.data() + offset;
  locked->pitch = l.width * 4;
  return DeviceResult::Ok;
}

DeviceResult CMemoryTexture::UnlockRect(int level) {
  const LockCall call{LockCall::UnlockRect, this, level, true, {}, 0, 0, 0};
  if (level < 0 || level >= GetLevelCount()) return ReportLock(*Link(), call, DeviceResult::InvalidCall);
  Level& l = _levels[static_cast<size_t>(level)];
  if (!l.locked) return ReportLock(*Link(), call, DeviceResult::InvalidCall);
  l.locked = false;
  if (l.writing) AfterWrite(level);
  l.writing = false;
  return ReportLock(*Link(), call, DeviceResult::Ok);
}

IDeviceSurface* CMemoryTexture::GetSurfaceLevel(int level) {
  if (level < 0 || level >= GetLevelCount()) return nullptr;
  return _levels[static_cast<size_t>(level)].surface.get();
}

}  // namespace zant::platform
