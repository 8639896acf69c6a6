/*
 * Copies an image into a new engine texture during construction and later hands out that texture's
 * pixels through lock and unlock. Construction can stop early and still leave a live object,
 * without an engine texture or without pixels. Sizes, pitch and the mip flag are therefore filled
 * in only as each step succeeds, and lock and unlock test for the texture first.
 */
#include "kernel/graphics3d/impl/CZantTexture.h"

#include <IImage.h>
#include <irrMath.h>

#include "kernel/IGraphics.h"
#include "kernel/graphics3d/impl/CZantDriver.h"
#include "kernel/graphics3d/impl/CreateDevice3d.h"

namespace irr::video {

namespace {

// Doubles from 1 until the side fits: 300 gives 512, 256 stays 256, 0 gives 1. The 2^30 bound
// keeps the shift from overflowing to 0 and looping forever.
u32 ZantTextureSide(u32 side) {
  u32 power = 1;
  while (power < side && power < (1u << 30)) power <<= 1;
  return power;
}

}  // namespace

CZantTexture::CZantTexture(IImage* image, const io::path& name, CZantDriver* driver, zant::IGraphics* graphics)
    : ITexture(name), _driver(driver), _graphics(graphics) {
  const bool mip = driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
  if (!image) return;

  _original_size = image->getDimension();
  const bool npot = driver->queryFeature(EVDF_TEXTURE_NPOT);
  const u32 width = npot ? _original_size.Width : ZantTextureSide(_original_size.Width);
  const u32 height = npot ? _original_size.Height : ZantTextureSide(_original_size.Height);
  if (width > driver->getMaxTextureSize().Width || height > driver->getMaxTextureSize().Height) {
    core::stringc line = "Could not create texture ";
    line += name;
    line += ".";
    driver->LogLine(line.c_str(), ELL_WARNING);
    return;
  }
  _engine_texture = graphics->CreateTexture(static_cast<int>(width), static_cast<int>(height));
  _colour_format = ECF_A8R8G8B8;
  if (!_engine_texture) {
    core::stringc line = "Could not create texture ";
    line += name;
    line += ".";
    driver->LogLine(line.c_str(), ELL_WARNING);
    return;
  }

  // Taken from the texture made, not from the request, so the copy below scales to its real size.
  _texture_size.set(static_cast<u32>(_engine_texture->GetWidth()), static_cast<u32>(_engine_texture->GetHeight()));
  void* pixels = _engine_texture->Lock(false, 0, 0, 0, 0);
  if (!pixels) return;
  // Four bytes a pixel in A8R8G8B8, rows unpadded: a width of 256 gives 1024.
  _pitch = 4 * _texture_size.Width;
  image->copyToScaling(pixels, _texture_size.Width, _texture_size.Height, ECF_A8R8G8B8, 0);
  _engine_texture->Unlock();
  _has_mip_maps = mip;
}

CZantTexture::~CZantTexture() = default;

void* CZantTexture::lock(E_TEXTURE_LOCK_MODE mode, u32 mipmapLevel) {
  // Null for any level but the top one; callers must check before writing.
  if (!_engine_texture || mipmapLevel > 0) return nullptr;
  return _engine_texture->Lock(mode == ETLM_READ_ONLY, 0, 0, 0, 0);
}

void CZantTexture::unlock() {
  if (_engine_texture) _engine_texture->Unlock();
}

E_DRIVER_TYPE CZantTexture::getDriverType() const {
  return static_cast<E_DRIVER_TYPE>(zant::kernel_impl::kZantDriverType);
}

}  // namespace irr::video
