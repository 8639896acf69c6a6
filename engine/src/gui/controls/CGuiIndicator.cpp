/*
 * Displays a game value through one of several states, each with an optional icon, text and
 * progress bar. The constructor builds the states from a registered or inline kind and binds the
 * value. On each update DoUpdate reads the value's change flags, lets the value's index choose
 * _current, hands the flags to all states and updates only the current one. A state refreshes just
 * the parts its flags call for and then clears them. Drawing, hit testing and bounds go to the
 * current state.
 */
#include "gui/controls/CGuiIndicator.h"

#include "core/variant.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiWinder.h"
#include "gui/controls/GuiControlHelpers.h"
#include "kernel/SafeLog.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/GuiIndicatorDesc.h"
#include "resources/IGuiCache.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/CGameValue.h"
#include "systems/ILoop.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

// ORed into the change flags where everything must count as changed.
constexpr int kIndicatorAllChanges = 255;

// The type of the value, not of the limit, decides how the limit is read: for an int value a limit
// of 50 becomes 50.0. For other types the limit is 0.
float IndicatorLimit(const core::variant& value, const core::variant& limit) {
  if (value.GetType() == core::variant::int_type) return static_cast<float>(limit.GetInt());
  if (value.GetType() == core::variant::float_type) return limit.GetFloat();
  return 0.0f;
}

bool IndicatorRectValid(const core::rect& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

CGuiIndicator::State::State() = default;

CGuiIndicator::State::State(const GuiIndicatorStateDesc& desc, float x, float y, int mouse_transparency)
    : _changes(kIndicatorAllChanges), _visible_when_zero(desc.visible_when_zero), _is_empty(true) {
  const float left = x + desc.offset.x;
  const float top = y + desc.offset.y;
  if (desc.has_icon && resources::sprites.IsAlive()) {
    _icon = std::make_shared<CSprite>(resources::sprites->GetSprite(desc.icon_sprite), left + desc.icon_offset.x,
                                      top + desc.icon_offset.y, desc.icon_size.x, desc.icon_size.y, 0.0f);
  }
  if (desc.has_text) {
    const float tx = left + desc.text_offset.x;
    const float ty = top + desc.text_offset.y;
    // Plain text is enough when both wind settings are 0; either one being nonzero calls for a
    // counting winder instead. A state never has both.
    if (desc.wind_speed == 0.0f && desc.wind_time == 0.0f) {
      _label = CreateGuiLabel(desc.text, tx, ty);
    } else {
      _winder = std::make_shared<CGuiWinder>(desc.text, tx, ty, desc.wind_speed, desc.wind_time, mouse_transparency);
    }
  }
  if (desc.has_progress) {
    const GuiProgressBarDesc* kind =
        resources::gui.IsAlive() ? resources::gui->GetProgressBarKind(desc.progress_kind.c_str()) : nullptr;
    _progress = std::make_shared<CGuiProgressBar>(kind, left + desc.progress_offset.x, top + desc.progress_offset.y,
                                                  desc.progress_size.x, desc.progress_size.y, mouse_transparency);
  }
}

CGuiIndicator::State::~State() = default;

// value must not be null; DoUpdate returns early when there is none.
void CGuiIndicator::State::Update(CGameValue* value, float dt) {
  const core::variant& shown = value->GetValueVariant();
  // Limits go in before the value, so the bar already has its new range when the value arrives. If
  // the range grows from 0..100 to 0..200 while the value becomes 150, the bar gets 200 first and
  // 150 after it.
  if ((_changes & CGameValue::limits_changed) != 0 && _progress) {
    const float min = IndicatorLimit(shown, value->GetMin());
    const float max = IndicatorLimit(shown, value->GetMax());
    if (min != _progress->GetMin()) _progress->SetMin(min);
    if (max != _progress->GetMax()) _progress->SetMax(max);
  }
  if ((_changes & CGameValue::value_changed) != 0) {
    if (_label) _label->SetParam(shown);
    if (_winder) _winder->WindTo(shown, true, false);
    if (_progress) {
      // Values that are neither int nor float show as 0 on the bar, matching IndicatorLimit.
      const float number = shown.GetType() == core::variant::int_type     ? static_cast<float>(shown.GetInt())
                           : shown.GetType() == core::variant::float_type ? shown.GetFloat()
                                                                          : 0.0f;
      _progress->SetValue(number, true);
    }
    _is_empty = shown.IsEmpty();
  }
  // Cleared only here, once the flags have been acted on. A state that is not current does not get
  // this far.
  _changes = 0;
  if (_label) _label->Update(dt);
  if (_winder) _winder->Update(dt);
  if (_progress) _progress->Update(dt);
  if (_icon) _icon->Update(dt);
}

void CGuiIndicator::State::Render() {
  if (IsHidden()) return;
  if (_label && _label->IsVisible()) _label->Render();
  if (_winder) _winder->Render();
  if (_progress) _progress->Render();
  if (_icon && _icon->IsVisible()) _icon->Render();
}

void CGuiIndicator::State::MoveBy(const core::vec2& delta) {
  if (_icon) _icon->MoveBy(delta.x, delta.y);
  if (_progress) _progress->MoveBy(delta);
  if (_label) _label->MoveBy(delta.x, delta.y);
  if (_winder) _winder->MoveBy(delta);
}

bool CGuiIndicator::State::HitTest(float x, float y, int threshold) {
  // The threshold is passed to the label and the icon only; the winder and the bar received theirs
  // when they were built.
  if (_label && _label->HitTest(x, y, static_cast<unsigned>(threshold))) return true;
  if (_winder && _winder->HitTest(x, y)) return true;
  if (_progress && _progress->HitTest(x, y)) return true;
  return _icon && _icon->HitTest(x, y, threshold);
}

core::rect CGuiIndicator::State::GetBounds() {
  if (IsHidden()) return core::rect();
  core::rect bounds;
  // A rect without area is replaced by the first part rather than joined with it, so the empty
  // start value does not stretch the result. Parts spanning 100..150 and 160..180 give 100..180.
  const auto add = [&bounds](const core::rect& part) {
    if (IndicatorRectValid(bounds)) {
      ExtendBounds(bounds, part);
    } else {
      bounds = part;
    }
  };
  if (_label) add(_label->GetBounds());
  if (_icon) add(_icon->GetBounds());
  if (_winder) add(_winder->GetBounds());
  if (_progress) add(_progress->GetBounds());
  return bounds;
}

void CGuiIndicator::State::Finish() {
  if (_progress) _progress->FinishProgress();
  if (_winder) _winder->FinishCounting();
}

CGuiIndicator::CGuiIndicator(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 0) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiIndicatorDesc* kind =
      resources::gui.IsAlive() ? resources::gui->GetIndicatorKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind, node);
    return;
  }
  GuiIndicatorDesc inline_kind;
  ParseIndicatorKind(node, inline_kind);
  ApplyKind(&inline_kind, node);
}

CGuiIndicator::~CGuiIndicator() = default;

void CGuiIndicator::ApplyKind(const GuiIndicatorDesc* kind, const CXmlNode& node) {
  if (kind == nullptr) {
    log::Warning("Indicator '%s': kind not set. Control ignored.", GetId().c_str());
    return;
  }
  // The value is bound before the states are built, because the update at the end of this method
  // needs both.
  if (engine::values.IsAlive()) _value = engine::values->GetValue(node.GetAttribute("value"));
  _states.resize(kind->states.size());
  for (size_t i = 0; i < kind->states.size(); ++i) {
    const GuiIndicatorStateDesc& desc = kind->states[i];
    if (desc.defined) {
      _states[i] = std::make_shared<State>(desc, GetX(), GetY(), _mouse_transparency);
      // The first defined state is shown until the value's index picks another.
      if (!_current) _current = _states[i];
    } else {
      // An undefined state gets an empty object, so positions in _states match the index and no
      // entry is null; the loops over _states rely on that.
      _states[i] = std::make_shared<State>();
    }
  }
  // A new indicator already shows its value.
  Update(0.0f);
}

bool CGuiIndicator::DoUpdate(float dt) {
  if (_value == nullptr) return false;
  const unsigned frame = engine::loop.IsAlive() ? engine::loop->GetFrameNumber() : 0;
  // With the last update in frame 10, an update in frame 11 uses only the reported changes, while
  // one in frame 15 treats everything as changed.
  int changes = _value->GetChanges();
  // A missed frame (closed, or the first update) refreshes everything.
  if (frame != _last_frame + 1) changes |= kIndicatorAllChanges;
  _last_frame = frame;
  // The state is chosen before the flags are handed out, so a newly chosen one is refreshed in
  // this same update.
  if ((changes & CGameValue::index_changed) != 0) {
    const int index = _value->_index;
    if (index >= 0 && index < static_cast<int>(_states.size())) {
      _current = _states[static_cast<size_t>(index)];
    } else if (!_index_warned) {
      // Game code writes the index; one outside the kind's states keeps the shown one.
      _index_warned = true;
      log::Warning("Indicator '%s': state index %d out of range. Current state kept.", GetId().c_str(), index);
    }
  }
  for (const std::shared_ptr<State>& state : _states) state->AddChanges(changes);
  if (_current) _current->Update(_value, dt);
  return true;
}

void CGuiIndicator::DoRender() {
  if (_current) _current->Render();
}

bool CGuiIndicator::ContainsPoint(float x, float y) { return _current && _current->HitTest(x, y, _mouse_transparency); }

bool CGuiIndicator::OnMoving(float& x, float& y) {
  const core::vec2 delta(x - GetX(), y - GetY());
  // States that are not shown move too; the move is relative, so one left out would appear at its
  // old place later.
  for (const std::shared_ptr<State>& state : _states) state->MoveBy(delta);
  return true;
}

core::rect CGuiIndicator::GetBounds() { return _current ? _current->GetBounds() : GetRect(); }

// A "gold" kind bound to "coins" gives: indicator kind="gold"|value="coins". The value part is
// written even when empty, but not for a null node.
std::string CGuiIndicator::Describe(CXmlNode* node) {
  if (node == nullptr) return "indicator";
  std::string text = "indicator";
  const std::string kind = node->GetAttribute("kind");
  if (!kind.empty()) text += " kind=\"" + kind + "\"";
  return text + "|value=\"" + node->GetAttribute("value") + "\"";
}

}  // namespace zant
