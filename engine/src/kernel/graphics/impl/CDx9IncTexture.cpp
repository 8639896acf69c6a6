/*
 * Holds one device texture for its owner and gives the CPU access to its pixels. Attach takes the
 * device texture and records its sizes, Lock and Unlock bracket direct access to level 0, and
 * MakeGray rewrites the whole level chain in place. Pixel access accepts just the two 32-bit
 * formats, since the code counts on four bytes per pixel.
 */
#include "kernel/graphics/impl/CDx9IncTexture.h"

#include <cstdint>

#include "kernel/SafeLog.h"

namespace zant::kernel_impl {
namespace {

bool IsArgb32(uint32_t format) { return format == platform::kFormatA8R8G8B8 || format == platform::kFormatX8R8G8B8; }

}  // namespace

void CDx9IncTexture::Attach(std::unique_ptr<platform::IDeviceTexture> texture, core::int_size image_size) {
  _texture = std::move(texture);
  platform::SurfaceDesc desc;
  if (!_texture || !_texture->GetLevelDesc(0, &desc)) {
    _size = {};
    _image_size = {};
    return;
  }
  _size = {desc.width, desc.height};
  // A 100x60 image in a 128x64 texture keeps both sizes.
  _image_size = (image_size.width == 0 && image_size.height == 0) ? _size : image_size;
}

void* CDx9IncTexture::Lock(bool read_only, int x, int y, int width, int height) {
  // Named textures are shared through the texture cache: nobody may write into them.
  if (!_texture || (!read_only && !_name.empty())) return nullptr;
  platform::SurfaceDesc desc;
  if (!_texture->GetLevelDesc(0, &desc) || !IsArgb32(desc.format)) return nullptr;

  platform::PixelRect rect;
  const platform::PixelRect* area = nullptr;
  // A width or height of zero or less locks the whole level, and x and y are then ignored.
  if (width > 0 && height > 0) {
    // Checked here as well as by the device: a pointer past the pixels must never leave.
    if (x < 0 || y < 0 || int64_t{x} + width > desc.width || int64_t{y} + height > desc.height) return nullptr;
    // The bounds check above keeps these sums within int. Right and bottom are exclusive: x 8 with
    // width 16 spans 8 to 24.
    rect = {x, y, x + width, y + height};
    area = &rect;
  }
  platform::LockedRect locked;
  if (_texture->LockRect(0, &locked, area, read_only ? platform::kLockReadOnly : 0u) != platform::DeviceResult::Ok)
    return nullptr;
  return locked.bits;
}

void CDx9IncTexture::Unlock() {
  if (_texture) _texture->UnlockRect(0);
}

bool CDx9IncTexture::MakeGray() {
  if (_gray) return true;
  if (!_texture) {
    log::Warning("Error: can't gray texture %s - empty dx texture.", _name.c_str());
    return false;
  }
  for (int level = 0; level < _texture->GetLevelCount(); ++level) {
    platform::SurfaceDesc desc;
    if (!_texture->GetLevelDesc(level, &desc)) {
      log::Warning("Error: can't gray texture %s - failed to get level description.", _name.c_str());
      return false;
    }
    if (!IsArgb32(desc.format)) {
      log::Warning("Error: can't gray texture %s - invalid texture format.", _name.c_str());
      return false;
    }
    platform::LockedRect locked;
    // Locks the device texture directly, so the refusal to write into named textures in Lock does
    // not apply here.
    if (_texture->LockRect(level, &locked, nullptr, 0) != platform::DeviceResult::Ok || !locked.bits) {
      log::Warning("Error: can't gray texture %s - can't lock surface.", _name.c_str());
      return false;
    }
    for (int row = 0; row < desc.height; ++row) {
      // Rows are stepped by pitch because it may exceed width * 4.
      auto* pixel = static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * static_cast<size_t>(locked.pitch);
      for (int column = 0; column < desc.width; ++column, pixel += 4) {
        // Bytes 200, 100, 50 give 1550 / 10 = 155. Equal bytes give themselves back, and the
        // fourth byte, alpha, stays untouched.
        const auto gray = static_cast<uint8_t>((6 * pixel[0] + 3 * pixel[1] + pixel[2]) / 10);
        pixel[0] = pixel[1] = pixel[2] = gray;
      }
    }
    _texture->UnlockRect(level);
  }
  _gray = true;
  return true;
}

}  // namespace zant::kernel_impl
