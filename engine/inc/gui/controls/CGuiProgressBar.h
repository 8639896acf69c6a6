// PROGRESSBAR: a float value between a minimum and a maximum, shown as one sprite cropped
// to the ratio (LINEAR) or one image of several chosen by it (MULTI_IMAGE), with an
// optional crest riding at the front and optional colour stages. The shown value follows
// a new one at the kind's fill speed. No input, no events.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/curve.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "resources/GuiProgressBarDesc.h"

namespace zant {

class AEffect;
class AEmitter;
class CSprite;

class CGuiProgressBar : public CGuiControl, public GuiControlCreator<CGuiProgressBar> {
public:
  CGuiProgressBar(const CXmlNode& node, IGuiEventReceiver* receiver);
  // Opened, no receiver; the kind is applied after position and size.
  CGuiProgressBar(const GuiProgressBarDesc* kind, float x, float y, float width, float height, int mouse_transparency);
  ~CGuiProgressBar() override;

  // Clamped into the range. Equal to the shown value: nothing, a running target stays.
  // Not animated, or a fill speed of 0, shows it at the next update.
  void SetValue(float value, bool animated);
  void SetRange(float min, float max);
  void SetMin(float min);
  void SetMax(float max);
  // The shown value takes the target at once.
  void FinishProgress();
  float GetValue() const { return _value; }
  float GetTarget() const { return _target; }
  float GetMin() const { return _min; }
  float GetMax() const { return _max; }
  // 0 for an empty range.
  float GetRatio() const;
  float GetFillSpeed() const { return _kind.fill_speed; }
  void SetFillSpeed(float speed) { _kind.fill_speed = speed; }

  void SetTransparency(float transparency);
  void AddEffect(const std::shared_ptr<AEffect>& effect);
  void RemoveEffects();
  // The bar sprite's animation; nothing, or -1, without a bar sprite.
  void PauseAnimation();
  void ResumeAnimation();
  int GetAnimationFrame() const;
  void SetAnimationFrame(int frame);

  // The front of the bar; the widget position without a bar sprite or a discrete.
  core::vec2 GetCrestPosition();
  const std::shared_ptr<CSprite>& GetBarSprite() const;
  const std::shared_ptr<CSprite>& GetCrestSprite() const { return _crest_sprite; }
  const std::shared_ptr<AEmitter>& GetCrestEmitter() const { return _crest_emitter; }
  uint32_t GetBarColor() const { return _color; }

  bool OnMoving(float& x, float& y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;
  core::rect GetBounds() override;

private:
  enum : int { kValueDirty = 1, kRangeDirty = 2 };
  using CrestStage = std::map<int, core::vec2>::const_iterator;

  void ApplyKind(const GuiProgressBarDesc* kind);
  void Refresh();
  void RefreshLinear();
  void RefreshMultiImage();
  void RefreshColor();
  void RefreshCrest(float dt);
  void SetBarColor(uint32_t argb);

  GuiProgressBarDesc _kind;
  bool _kind_applied = false;
  std::vector<std::shared_ptr<CSprite>> _sprites;
  std::shared_ptr<CSprite> _crest_sprite;
  std::shared_ptr<AEmitter> _crest_emitter;
  bool _horizontal = true;
  int _dirty = 0;
  float _min = 0.0f;
  float _max = 100.0f;
  float _value = 0.0f;
  float _target = 0.0f;
  int _crest_percent = -1;
  CrestStage _crest_upper;
  CrestStage _crest_lower;
  int _color_percent = -1;
  uint32_t _color = 0xFFFFFFFFu;
  core::rect _full_rect;
  core::vec2 _full_size;
  int _frame = -1;
  int _image_index = 0;
  core::curve _alpha_curve;
  core::curve _red_curve;
  core::curve _green_curve;
  core::curve _blue_curve;
};

}  // namespace zant
