// A 3D scene library texture over an engine texture, so that an engine texture can be a
// mesh material's texture: the bridge driver draws it through GetEngineTexture. Unlike the
// driver's own textures, its original size is the engine texture's size and its size the
// image's.
#pragma once

#include <ITexture.h>

#include "kernel/ITextureWrapper.h"

namespace zant {

class CIrrTexture : public irr::video::ITexture, public ITextureWrapper {
public:
  // A null texture reports sizes and pitch 0.
  explicit CIrrTexture(texture_ptr texture);

  // The whole level 0 of the engine texture; null for another level or when the engine
  // refuses (a named texture locked for writing).
  void* lock(irr::video::E_TEXTURE_LOCK_MODE mode = irr::video::ETLM_READ_WRITE, irr::u32 mipmapLevel = 0) override;
  void unlock() override;
  const irr::core::dimension2d<irr::u32>& getOriginalSize() const override { return _original_size; }
  const irr::core::dimension2d<irr::u32>& getSize() const override { return _size; }
  // The bridge driver's own type.
  irr::video::E_DRIVER_TYPE getDriverType() const override;
  irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
  irr::u32 getPitch() const override { return _pitch; }
  bool hasMipMaps() const override { return false; }
  void regenerateMipMapLevels(void* = nullptr) override {}
  bool isRenderTarget() const override { return false; }

  texture_ptr GetEngineTexture() override { return _texture; }

private:
  texture_ptr _texture;
  irr::core::dimension2d<irr::u32> _original_size;
  irr::core::dimension2d<irr::u32> _size;
  irr::u32 _pitch = 0;
};

}  // namespace zant
