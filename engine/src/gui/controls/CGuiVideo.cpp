/*
 * Plays a video picture as a GUI control and keeps it in step with an optional sound. The
 * constructor either opens the picture or leaves the control without a sprite, so the other
 * methods check the sprite before using it. DoUpdate starts the sound when a playing picture
 * stands at frame 0 and, while the sound runs, advances the picture by the sound's position
 * instead of the frame time. Disabling the control swaps in a grey texture and pauses the picture;
 * enabling it undoes both.
 */
#include "gui/controls/CGuiVideo.h"

#include "core/picture.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/GuiControlHelpers.h"
#include "kernel/AudioMarkers.h"
#include "kernel/ContentPath.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/CSpriteVideoAnimation.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiVideo::CGuiVideo(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 1) {
  _audio = node.GetAttribute("audio");
  const std::string video = node.GetAttribute("video");
  const float angle = node.GetAttributeFloat("angle", 0.0f);
  if (video.empty()) return;
  if (!kernel::IsSafeContentPath(video)) {
    log::Warning("Gui video %s: video file name refused: %s.", GetId().c_str(), video.c_str());
    return;
  }
  auto* animation = new CSpriteVideoAnimation(video, 0);
  _sprite = std::make_shared<CSprite>(texture_ptr(), animation, GetX(), GetY(), GetWidth(), GetHeight(), angle);
  if (!animation->IsOpen()) {
    _sprite.reset();
    return;
  }
  if (_sprite->GetTexture()) {
    if (_sprite->GetWidth() == 0.0f) log::Trace("Gui video %s: zero width.", GetId().c_str());
    if (_sprite->GetHeight() == 0.0f) log::Trace("Gui video %s: zero height.", GetId().c_str());
  }
  SetSize(_sprite->GetWidth(), _sprite->GetHeight());
  const std::string mode = node.GetAttribute("mode");
  if (!mode.empty()) {
    int flags = ParseAnimationFlags(mode);
    // A picture that follows its sound cannot run backwards.
    if (!_audio.empty()) flags &= ~(animation::BACKWARD | animation::PINGPONG);
    _sprite->SetAnimationMode(flags);
  }
  // The grey copy is made from the texture recorded here, so this has to come before
  // ApplyGrayTexture.
  _look.TakeNormal(*_sprite);
  if (!IsEnabled()) ApplyGrayTexture();
}

CGuiVideo::~CGuiVideo() { DropChannel(); }

void CGuiVideo::DropChannel() {
  if (_channel) _channel->Stop();
  _channel.reset();
}

// Starts no sound itself: with the channel gone and the flag cleared, the next DoUpdate that finds
// the picture at frame 0 may start it afresh.
void CGuiVideo::Play() {
  if (_sprite) _sprite->PlayAnimation();
  DropChannel();
  _sound_tried = false;
}

void CGuiVideo::Stop() {
  if (_sprite) _sprite->Stop();
  DropChannel();
  _sound_tried = false;
}

void CGuiVideo::SetAnimation(AAnimation<CSprite>* animation) {
  core::picture::Changed();
  if (!_sprite) return;
  // Puts the normal texture back first, because TakeNormal below could otherwise record the grey
  // one as normal. The last step then greys and pauses the new animation.
  if (!IsEnabled()) _look.ApplyNormalTexture(*_sprite);
  _sprite->SetAnimation(animation);
  _look.TakeNormal(*_sprite);
  if (!IsEnabled()) _look.ApplyGrayTexture(*_sprite);
}

bool CGuiVideo::IsPlaying() const { return _sprite && _sprite->IsAnimationPlaying() && IsEnabled(); }

void CGuiVideo::ApplyNormalTexture() {
  if (_sprite) _look.ApplyNormalTexture(*_sprite);
}

void CGuiVideo::ApplyGrayTexture() {
  if (_sprite) _look.ApplyGrayTexture(*_sprite);
}

bool CGuiVideo::DoUpdate(float dt) {
  if (!_sprite) return false;
  float step = dt;
  const bool at_start = _sprite->GetAnimationFrame() == 0;
  // Leaving frame 0 allows another attempt, so a picture that loops back to it can play its sound
  // again once the old channel has gone.
  if (!at_start) _sound_tried = false;
  if (_sprite->IsAnimationPlaying() && at_start && !_channel && !_audio.empty() && !_sound_tried &&
      engine::media.IsAlive()) {
    // Set before the attempt, so a sound that fails to start is not requested on every update
    // while the picture still stands at frame 0.
    _sound_tried = true;
    channel_ptr channel =
        engine::media->PlaySound(_audio, kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, nullptr, true);
    // No sample, or no sound device: the picture runs on the frame time instead of
    // waiting for a sound that never plays.
    if (channel && channel->IsPlaying()) {
      _channel = std::move(channel);
      _channel_position = 0.0f;
      step = 0.0f;
    }
  }
  if (_channel) {
    const float position = _channel->IsPlaying() ? _channel->GetPosition() : -1.0f;
    // A channel that ended between the two questions answers -1.
    if (position >= 0.0f) {
      // If the last position was 1.50 and the channel now answers 1.54, the picture moves by 0.04
      // whatever dt is.
      step = position - _channel_position;
      _channel_position = position;
    } else {
      _channel.reset();
      step = dt;
    }
  }
  _sprite->Update(step);
  return true;
}

bool CGuiVideo::OnMoving(float& x, float& y) {
  if (_sprite) _sprite->SetPosition(x, y);
  return true;
}

bool CGuiVideo::ContainsPoint(float x, float y) { return _sprite && _sprite->HitTest(x, y, _mouse_transparency); }

void CGuiVideo::OnEnable() { ApplyNormalTexture(); }

void CGuiVideo::OnDisable() { ApplyGrayTexture(); }

void CGuiVideo::DoRender() {
  if (_sprite && _sprite->IsVisible()) _sprite->Render();
}

core::rect CGuiVideo::GetBounds() { return _sprite ? _sprite->GetBounds() : GetRect(); }

void CGuiVideo::OnLeftDown() {
  if (_receiver != nullptr) _receiver->OnPress(this);
}

void CGuiVideo::OnLeftUp() { ReportLeftRelease(); }

void CGuiVideo::OnRightDown() { ReportButtonDown(1); }

void CGuiVideo::OnRightUp() { ReportRightRelease(); }

std::string CGuiVideo::Describe(CXmlNode* node) { return DescribeControl("video", "video", node); }

}  // namespace zant
