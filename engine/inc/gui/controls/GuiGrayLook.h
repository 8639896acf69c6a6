// The disabled look the image and video controls share: the sprite shows a grey copy of
// its own texture, and its animation pauses while disabled.
#pragma once

#include "kernel/ITexture.h"

namespace zant {

class CSprite;

class GuiGrayLook {
public:
  // The sprite's texture becomes the normal one; the grey copy is dropped.
  void TakeNormal(CSprite& sprite);
  // The sprite gets the normal texture back, and an animation paused by the disable
  // resumes.
  void ApplyNormalTexture(CSprite& sprite);
  // The grey copy of the normal texture (fetched once), and a running animation paused.
  void ApplyGrayTexture(CSprite& sprite);

  const texture_ptr& GetNormalTexture() const { return _normal; }
  const texture_ptr& GetGrayTexture() const { return _gray; }
  bool IsPausedByDisable() const { return _paused_by_disable; }

private:
  texture_ptr _normal;
  texture_ptr _gray;
  bool _paused_by_disable = false;
};

}  // namespace zant
