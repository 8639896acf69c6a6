// A 3D scene library texture over an engine texture, sized up to powers of two.
#pragma once

#include <ITexture.h>

#include "kernel/ITextureWrapper.h"

namespace zant {
class IGraphics;
}

namespace irr::video {

class CZantDriver;
class IImage;

// One object with two faces: the scene library sees an ITexture, while engine code gets the
// wrapped texture through GetEngineTexture. The constructor does all the loading and cannot report
// failure except by leaving that texture null.
class CZantTexture : public ITexture, public zant::ITextureWrapper {
public:
  CZantTexture(IImage* image, const io::path& name, CZantDriver* driver, zant::IGraphics* graphics);
  ~CZantTexture() override;

  void* lock(E_TEXTURE_LOCK_MODE mode = ETLM_READ_WRITE, u32 mipmapLevel = 0) override;
  void unlock() override;
  const core::dimension2d<u32>& getOriginalSize() const override { return _original_size; }
  const core::dimension2d<u32>& getSize() const override { return _texture_size; }
  E_DRIVER_TYPE getDriverType() const override;
  ECOLOR_FORMAT getColorFormat() const override { return _colour_format; }
  u32 getPitch() const override { return _pitch; }
  bool hasMipMaps() const override { return _has_mip_maps; }
  void regenerateMipMapLevels(void* = 0) override {}
  bool isRenderTarget() const override { return false; }

  zant::texture_ptr GetEngineTexture() override { return _engine_texture; }

private:
  // Null when there was no image, the size exceeded the driver's maximum or creation failed.
  zant::texture_ptr _engine_texture;
  CZantDriver* _driver;        // the creating driver
  zant::IGraphics* _graphics;  // the driver's graphics
  // The engine texture's size, which differs from the image's after rounding: a 300x200 image
  // becomes 512x256 without NPOT support.
  core::dimension2d<u32> _texture_size;
  core::dimension2d<u32> _original_size;
  // Bytes per row; stays 0 until the pixels have been locked for the first copy.
  u32 _pitch = 0;
  ECOLOR_FORMAT _colour_format = ECF_A8R8G8B8;
  bool _has_mip_maps = false;
};

}  // namespace irr::video
