/*
 * Adapts an engine texture to the scene library's texture interface. Sizes and pitch are read once
 * at construction, while lock and unlock go to the engine texture on each call.
 */
#include "objects/CIrrTexture.h"

namespace zant {

namespace {
// The bridge driver's type number.
constexpr int kBridgeDriverType = 7;
}  // namespace

CIrrTexture::CIrrTexture(texture_ptr texture) : irr::video::ITexture(""), _texture(std::move(texture)) {
  if (!_texture) return;
  _original_size = {static_cast<irr::u32>(_texture->GetWidth()), static_cast<irr::u32>(_texture->GetHeight())};
  _size = {static_cast<irr::u32>(_texture->GetImageWidth()), static_cast<irr::u32>(_texture->GetImageHeight())};
  // Four bytes per pixel of the texture's width, not the image's: 256 pixels give 1024.
  _pitch = 4 * static_cast<irr::u32>(_texture->GetWidth());
}

void* CIrrTexture::lock(irr::video::E_TEXTURE_LOCK_MODE mode, irr::u32 mipmapLevel) {
  if (!_texture || mipmapLevel != 0) return nullptr;
  return _texture->Lock(mode == irr::video::ETLM_READ_ONLY, 0, 0, 0, 0);
}

void CIrrTexture::unlock() {
  if (_texture) _texture->Unlock();
}

irr::video::E_DRIVER_TYPE CIrrTexture::getDriverType() const {
  return static_cast<irr::video::E_DRIVER_TYPE>(kBridgeDriverType);
}

}  // namespace zant
