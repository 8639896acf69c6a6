// IMAGE: one sprite of the sprite cache, or a video shown through a sprite; greys itself
// out while disabled (its animation pauses) and reports presses and clicks. The game's
// beam control derives from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/rect.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "gui/controls/GuiGrayLook.h"
#include "kernel/ITexture.h"

namespace zant {

class AEffect;
class CSprite;
struct SpriteDesc;

class CGuiImage : public CGuiControl, public GuiControlCreator<CGuiImage> {
public:
  CGuiImage(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiImage() override;

  // Each keeps the disabled look; nothing without a sprite.
  void SetSprite(const SpriteDesc& desc);
  void SetTexture(const texture_ptr& texture, const core::rect& source);
  void PlayAnimation();
  void StopAnimation();
  void SetAlpha(uint8_t alpha);
  void SetTransparency(float transparency);
  // 0 without a sprite.
  uint32_t GetAlpha();
  float GetTransparency() const;
  void AddEffect(std::shared_ptr<AEffect> effect);
  // An effect or the animation runs; false without a sprite.
  bool IsBusy() const;
  const std::shared_ptr<CSprite>& GetSprite() const { return _sprite; }

  void ApplyNormalTexture();
  void ApplyGrayTexture();

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnEnable() override;
  void OnDisable() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  core::rect GetBounds() override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  void OnRightDown() override;
  void OnRightUp() override;
  std::string Describe(CXmlNode* node) override;

protected:
  CSprite* Sprite() const { return _sprite.get(); }
  GuiGrayLook& GrayLook() { return _look; }

private:
  std::shared_ptr<CSprite> _sprite;
  GuiGrayLook _look;
};

}  // namespace zant
