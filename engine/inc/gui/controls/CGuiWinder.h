// WINDER: a label that shows a number and, told a new value, counts towards it (winds)
// no slower than its wind speed and within its longest wind time. The game's score,
// resource and timer counters use it; its time winder overrides ShowValue.
#pragma once

#include <string>

#include "core/variant.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "objects/CLabel.h"

namespace zant {

struct GuiLabelDesc;

class CGuiWinder : public CGuiControl, public GuiControlCreator<CGuiWinder> {
public:
  // The label's attributes, then `wind_speed` (1) and `wind_max_time` (0; no limit).
  CGuiWinder(const CXmlNode& node, IGuiEventReceiver* receiver);
  // The indicator's form: no receiver.
  CGuiWinder(const GuiLabelDesc& desc, float x, float y, float wind_speed, float wind_max_time, int mouse_transparency);
  ~CGuiWinder() override;

  // A text target changes nothing. A float target shows decimals, an int one integers.
  // Without animate (or with speed and time both 0) the count jumps; with show the
  // label is written now rather than at the next update.
  void WindTo(const core::variant& target, bool animate, bool show);
  bool IsRunning() const { return _current != _target; }
  // Negative values count as 0; a running wind restarts towards the same target. Pass a
  // magnitude: GetWindTiming's step is signed.
  void SetWindSpeed(float speed);
  void SetWindMaxTime(float seconds);
  float GetWindSpeed() const { return _wind_speed; }
  float GetWindMaxTime() const { return _wind_max_time; }
  core::variant GetTargetValue() const;
  // Jumps to the target, shown at the next update.
  void FinishCounting();
  // The running wind's signed step (units per second) and duration.
  void GetWindTiming(float& step, float& duration) const;

  CLabel& GetLabel() { return _label; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  core::rect GetBounds() override;
  std::string Describe(CXmlNode* node) override;
  std::string DescribeAttributes() override;

protected:
  // Writes the current value into the label's first parameter.
  virtual void ShowValue();
  float GetCurrentValue() const { return _current; }
  bool IsFloatMode() const { return _float_mode; }

private:
  CLabel _label;
  float _wind_speed = 1.0f;
  float _wind_max_time = 0.0f;
  bool _float_mode = false;
  float _current = 0.0f;
  float _target = 0.0f;
  float _step = 0.0f;
  float _elapsed = 0.0f;
  float _duration = 0.0f;
  bool _changed = true;
};

}  // namespace zant
