/*
 * Shows a number in a label and counts it from its current value towards a target. WindTo stores
 * the target and works out a signed step and a duration; DoUpdate adds up the time, moves the
 * value and refreshes the label when the value has changed. The value is held as a float
 * throughout, and the type of the last target decides whether it is shown as it is or rounded.
 * Changing the speed or the maximum time during a count plans the rest again from the value
 * reached so far.
 */
#include "gui/controls/CGuiWinder.h"

#include <algorithm>
#include <cmath>

#include "core/math.h"
#include "core/picture.h"
#include "gui/controls/GuiControlHelpers.h"
#include "objects/GuiLabelDesc.h"
#include "systems/ILocale.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiWinder::CGuiWinder(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 0) {
  LoadGuiLabel(_label, node, *this);
  _wind_speed = std::max(0.0f, node.GetAttributeFloat("wind_speed", 1.0f));
  _wind_max_time = std::max(0.0f, node.GetAttributeFloat("wind_max_time", 0.0f));
}

CGuiWinder::CGuiWinder(const GuiLabelDesc& desc, float x, float y, float wind_speed, float wind_max_time,
                       int mouse_transparency)
    : CGuiControl(0, 0, nullptr, mouse_transparency) {
  if (engine::locale.IsAlive()) _label.SetStyle(engine::locale->GetStyle(desc.style));
  _label.SetAlias(desc.string);
  if (desc.angle != 0.0f) _label.SetAngle(desc.angle);
  SetPosition(x, y);
  SetWindSpeed(wind_speed);
  SetWindMaxTime(wind_max_time);
}

CGuiWinder::~CGuiWinder() = default;

void CGuiWinder::WindTo(const core::variant& target, bool animate, bool show) {
  // A string target is ignored, and a count already under way goes on.
  if (target.GetType() == core::variant::string_type) return;
  _float_mode = target.GetType() == core::variant::float_type;
  _target = _float_mode ? target.GetFloat() : static_cast<float>(target.GetInt());
  // Kept with the old flag, so a change not yet shown is not lost when the new target equals the
  // current value.
  _changed = _changed || _target != _current;
  if (animate && (_wind_speed != 0.0f || _wind_max_time != 0.0f)) {
    const float delta = _target - _current;
    // The faster rate wins. From 0 to 1000 with speed 50 and maximum time 4, the time limit asks
    // for 250, so the step is 250 and the duration 4. A maximum time of 0 sets no limit.
    const float rate = std::max(_wind_speed, _wind_max_time > 0.0f ? std::fabs(delta) / _wind_max_time : 0.0f);
    const float sign = delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    _step = sign * rate;
    _elapsed = 0.0f;
    // Delta and step share a sign, so the duration is never negative: from 10 to 4 at rate 2 gives
    // -6 / -2 = 3. A zero delta would divide zero by zero without the check.
    _duration = _step != 0.0f ? delta / _step : 0.0f;
  } else {
    _current = _target;
    _step = _elapsed = _duration = 0.0f;
  }
  if (show && _changed) {
    ShowValue();
    _changed = false;
  }
}

void CGuiWinder::SetWindSpeed(float speed) {
  core::picture::Changed();
  _wind_speed = std::max(0.0f, speed);
  if (IsRunning()) WindTo(GetTargetValue(), true, false);
}

void CGuiWinder::SetWindMaxTime(float seconds) {
  core::picture::Changed();
  _wind_max_time = std::max(0.0f, seconds);
  if (IsRunning()) WindTo(GetTargetValue(), true, false);
}

// Answers in the type of the last target, so handing the result back to WindTo keeps the float
// mode unchanged.
core::variant CGuiWinder::GetTargetValue() const {
  if (_float_mode) return core::variant(_target);
  return core::variant(core::Round(_target));
}

void CGuiWinder::FinishCounting() { WindTo(GetTargetValue(), false, false); }

void CGuiWinder::GetWindTiming(float& step, float& duration) const {
  step = _step;
  duration = _duration;
}

void CGuiWinder::ShowValue() {
  if (_float_mode) {
    _label.SetFloatParam(_current);
    return;
  }
  // SetIntParam rebuilds the text only when the parameter changes.
  _label.SetIntParam(core::Round(_current));
}

bool CGuiWinder::DoUpdate(float dt) {
  if (_current != _target) {
    const float before = _current;
    _elapsed += dt;
    // Time decides the end and the target is then assigned outright, so rounding errors in the
    // added steps do not leave the value short of it or past it.
    if (_elapsed >= _duration)
      _current = _target;
    else
      _current += dt * _step;
    if (_current != before) _changed = true;
  }
  if (_changed) {
    ShowValue();
    _changed = false;
  }
  _label.Update(dt);
  return true;
}

bool CGuiWinder::OnMoving(float& x, float& y) {
  _label.SetPosition(x, y);
  return true;
}

bool CGuiWinder::ContainsPoint(float x, float y) {
  // A negative threshold is raised to 0 first, since the cast would turn -1 into the largest
  // unsigned value.
  return _label.HitTest(x, y, static_cast<unsigned>(_mouse_transparency < 0 ? 0 : _mouse_transparency));
}

void CGuiWinder::DoRender() {
  if (_label.IsVisible()) _label.Render();
}

core::rect CGuiWinder::GetBounds() { return _label.GetBounds(); }

std::string CGuiWinder::Describe(CXmlNode* node) { return DescribeGuiLabel(node); }

std::string CGuiWinder::DescribeAttributes() { return DescribeGuiLabelAngle(_label.GetAngle()); }

}  // namespace zant
