/*
 * Shows a sprite or a video as a control that reports presses and clicks. The constructor builds
 * _sprite from the node; if that fails the control stays empty, and the other methods test for it.
 * _look keeps the normal appearance so that the sprite can turn gray while the control is disabled
 * and back again. A change of sprite or texture therefore follows one order: restore the normal
 * texture, change the sprite, let _look take the new normal, then gray it again if the control is
 * disabled.
 */
#include "gui/controls/CGuiImage.h"

#include "core/picture.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/GuiControlHelpers.h"
#include "kernel/ContentPath.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/CSpriteVideoAnimation.h"
#include "objects/CTransformEffect.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiImage::CGuiImage(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 1) {
  const std::string video = node.GetAttribute("video");
  const std::string sprite = node.GetAttribute("sprite");
  const float angle = node.GetAttributeFloat("angle", 0.0f);
  // A video takes precedence: when one is named, the sprite attribute is not used, even if the
  // video is refused or cannot be opened.
  if (video.empty()) {
    if (!sprite.empty() && resources::sprites.IsAlive() && resources::sprites->HasSprite(sprite))
      _sprite = std::make_shared<CSprite>(resources::sprites->GetSprite(sprite), GetX(), GetY(), GetWidth(),
                                          GetHeight(), angle);
  } else if (!kernel::IsSafeContentPath(video)) {
    log::Warning("Gui image %s: video file name refused: %s.", GetId().c_str(), video.c_str());
  } else {
    auto* animation = new CSpriteVideoAnimation(video, 0);
    _sprite = std::make_shared<CSprite>(texture_ptr(), animation, GetX(), GetY(), GetWidth(), GetHeight(), angle);
    // The animation has said why it shows nothing.
    if (!animation->IsOpen()) _sprite.reset();
  }
  if (!_sprite) return;

  if (_sprite->GetTexture()) {
    if (_sprite->GetWidth() == 0.0f) log::Trace("Gui image %s: zero width.", GetId().c_str());
    if (_sprite->GetHeight() == 0.0f) log::Trace("Gui image %s: zero height.", GetId().c_str());
  }
  // The widget takes over the sprite's size, so its rectangle matches what is drawn.
  SetSize(_sprite->GetWidth(), _sprite->GetHeight());

  const std::string mode = node.GetAttribute("mode");
  if (!mode.empty()) {
    const int flags = ParseAnimationFlags(mode);
    // A start frame needs an animation to act on; without one the flag is ignored.
    const bool fixed_start = (flags & animation::FIXEDSTART) != 0 && _sprite->HasAnimation();
    // The start frame goes in before the mode, whose reset or start then begins there.
    if (fixed_start) _sprite->AnimationSlot()->SetStartFrame(node.GetAttributeInt("start_frame", 0));
    _sprite->SetAnimationMode(flags);
    // SetAnimationMode may already have started the animation; playing it again makes it begin at
    // the chosen frame.
    if (fixed_start && _sprite->IsAnimationPlaying()) _sprite->PlayAnimation();
  }

  // This has to come before any graying, or _look would record the gray texture as the normal one.
  _look.TakeNormal(*_sprite);

  const CXmlNode transformation = node.GetChild("Transformation");
  if (transformation.IsValid()) {
    _sprite->AddEffect(std::make_shared<CTransformEffect>(transformation, nullptr));
    _sprite->PlayEffect(-1);
  }

  // The widget read `enabled` without calling OnDisable.
  if (!IsEnabled()) ApplyGrayTexture();
}

CGuiImage::~CGuiImage() = default;

void CGuiImage::SetSprite(const SpriteDesc& desc) {
  core::picture::Changed();
  if (!_sprite) return;
  // While disabled the sprite wears the gray texture, which must be off before the new picture
  // goes in and is recorded as normal.
  if (!IsEnabled()) _look.ApplyNormalTexture(*_sprite);
  _sprite->SetSprite(desc);
  _look.TakeNormal(*_sprite);
  if (!IsEnabled()) _look.ApplyGrayTexture(*_sprite);
}

void CGuiImage::SetTexture(const texture_ptr& texture, const core::rect& source) {
  core::picture::Changed();
  if (!_sprite) return;
  if (!IsEnabled()) _look.ApplyNormalTexture(*_sprite);
  _sprite->SetTexture(texture);
  _sprite->SetSourceRect(source);
  _look.TakeNormal(*_sprite);
  if (!IsEnabled()) _look.ApplyGrayTexture(*_sprite);
}

void CGuiImage::PlayAnimation() {
  if (!_sprite) return;
  // The animation is started with the normal texture in place, and the gray one is put back
  // afterwards so that the control still looks disabled.
  if (!IsEnabled()) {
    _look.ApplyNormalTexture(*_sprite);
    _sprite->PlayAnimation();
    _look.ApplyGrayTexture(*_sprite);
    return;
  }
  _sprite->PlayAnimation();
}

void CGuiImage::StopAnimation() {
  if (_sprite) _sprite->Stop();
}

void CGuiImage::SetAlpha(uint8_t alpha) {
  core::picture::Changed();
  if (_sprite) _sprite->SetAlpha(alpha);
}

void CGuiImage::SetTransparency(float transparency) {
  core::picture::Changed();
  if (_sprite) _sprite->SetTransparency(transparency);
}

// Alpha is the top byte of the first vertex colour: 0x80FFFFFF gives 128. An empty image reports
// 0.
uint32_t CGuiImage::GetAlpha() { return _sprite ? _sprite->GetQuad().vertices[0].colour >> 24 : 0u; }

float CGuiImage::GetTransparency() const { return _sprite ? _sprite->GetTransparency() : 0.0f; }

void CGuiImage::AddEffect(std::shared_ptr<AEffect> effect) {
  core::picture::Changed();
  if (_sprite) _sprite->AddEffect(std::move(effect));
}

bool CGuiImage::IsBusy() const { return _sprite && _sprite->IsBusy(); }

void CGuiImage::ApplyNormalTexture() {
  if (_sprite) _look.ApplyNormalTexture(*_sprite);
}

void CGuiImage::ApplyGrayTexture() {
  if (_sprite) _look.ApplyGrayTexture(*_sprite);
}

bool CGuiImage::OnMoving(float& x, float& y) {
  if (_sprite) _sprite->SetPosition(x, y);
  return true;
}

bool CGuiImage::ContainsPoint(float x, float y) { return _sprite && _sprite->HitTest(x, y, _mouse_transparency); }

void CGuiImage::OnEnable() { ApplyNormalTexture(); }

void CGuiImage::OnDisable() { ApplyGrayTexture(); }

bool CGuiImage::DoUpdate(float dt) {
  if (!_sprite) return false;
  _sprite->Update(dt);
  return true;
}

void CGuiImage::DoRender() {
  if (_sprite && _sprite->IsVisible()) _sprite->Render();
}

// The sprite's own bounds are used when there is one; an empty image falls back to the widget
// rectangle.
core::rect CGuiImage::GetBounds() { return _sprite ? _sprite->GetBounds() : GetRect(); }

void CGuiImage::OnLeftDown() {
  if (_receiver != nullptr) _receiver->OnPress(this);
}

void CGuiImage::OnLeftUp() { ReportLeftRelease(); }

// The right button is number 1 here and in ReportRightRelease, so the receiver can pair the press
// with its release.
void CGuiImage::OnRightDown() { ReportButtonDown(1); }

void CGuiImage::OnRightUp() { ReportRightRelease(); }

std::string CGuiImage::Describe(CXmlNode* node) { return DescribeControl("image", "sprite", node); }

}  // namespace zant
