#include "gui/controls/GuiGrayLook.h"

#include "objects/CSprite.h"
#include "resources/ITextureCache.h"
#include "resources/resources.h"

namespace zant {

void GuiGrayLook::TakeNormal(CSprite& sprite) {
  _normal = sprite.GetTexture();
  _gray.reset();
}

void GuiGrayLook::ApplyNormalTexture(CSprite& sprite) {
  sprite.SetTexture(_normal);
  // An unnamed texture is not the cache's: its grey copy cannot be found again by name.
  if (!_normal || _normal->GetName().empty()) _gray.reset();
  if (_paused_by_disable) {
    sprite.ResumeAnimation();
    _paused_by_disable = false;
  }
}

void GuiGrayLook::ApplyGrayTexture(CSprite& sprite) {
  if (!_gray && _normal && resources::textures.IsAlive()) _gray = resources::textures->GetGrayTexture(_normal);
  if (_gray) sprite.SetTexture(_gray);
  if (sprite.IsAnimationPlaying()) {
    sprite.PauseAnimation();
    _paused_by_disable = true;
  }
}

}  // namespace zant
