// VIDEO: a video shown through a sprite, kept in step with an optional sound: while the
// sound plays, the picture advances by the time the sound has played (the mixer's clock)
// rather than by the frame time, so pausing the audio output holds the picture too.
// Not an image: looking up an image never finds a video.
#pragma once

#include <memory>
#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "gui/controls/GuiGrayLook.h"
#include "kernel/IChannel.h"

namespace zant {

class CSprite;
template <typename Owner>
class AAnimation;

class CGuiVideo : public CGuiControl, public GuiControlCreator<CGuiVideo> {
public:
  CGuiVideo(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiVideo() override;

  // Restarts the picture; the sound starts again at the next update.
  void Play();
  // Also the runnable's Stop: the picture stops and the sound with it.
  void Stop() override;
  // The sprite's new animation; keeps the disabled look.
  void SetAnimation(AAnimation<CSprite>* animation);
  // The picture plays and the control is enabled.
  bool IsPlaying() const;
  const std::shared_ptr<CSprite>& GetSprite() const { return _sprite; }
  const channel_ptr& GetChannel() const { return _channel; }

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

private:
  void DropChannel();

  std::shared_ptr<CSprite> _sprite;
  GuiGrayLook _look;
  std::string _audio;
  // Held for as long as the sound should play: dropping the last handle stops it.
  channel_ptr _channel;
  float _channel_position = 0.0f;
  // The sound was asked for during this pass through the first frame; a sound that does
  // not play is not asked for again until the picture has left that frame.
  bool _sound_tried = false;
};

}  // namespace zant
