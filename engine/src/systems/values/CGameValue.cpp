#include "systems/CGameValue.h"

#include <utility>

#include "systems/ILoop.h"
#include "systems/engine.h"

namespace zant {

namespace {

// The setters' rule: the current int is 0 for a variant of another kind, and an empty
// variant is always written.
bool StoreInt(core::variant& target, int n) {
  if (target.GetType() != core::variant::none && target.GetInt() == n) return false;
  target = core::variant(n);
  return true;
}

}  // namespace

CGameValue::CGameValue(const std::string& name, game_value_callback update, const core::variant& value,
                       const core::variant& min, const core::variant& max)
    : _name(name), _min(min), _max(max), _value(value), _update(std::move(update)) {}

CGameValue::~CGameValue() = default;

int CGameValue::GetChanges() {
  // Before the loop exists there is no frame: frame 0, which never refreshes.
  const unsigned frame = engine::loop.IsAlive() ? engine::loop->GetFrameNumber() : 0;
  if (frame != _frame) {
    _frame = frame;
    _changes = 0;
    if (_update) _update(this);
  }
  return _changes;
}

void CGameValue::SetValue(int n) {
  if (StoreInt(_value, n)) _changes |= value_changed;
}

void CGameValue::SetMin(int n) {
  if (StoreInt(_min, n)) _changes |= limits_changed;
}

void CGameValue::SetMax(int n) {
  if (StoreInt(_max, n)) _changes |= limits_changed;
}

void CGameValue::SetFloat(float x) {
  if (_value.GetType() == core::variant::float_type && _value.GetFloat() == x) return;
  _value = core::variant(x);
  _changes |= value_changed;
}

}  // namespace zant
