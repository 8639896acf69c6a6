/*
 * Moves its target at a constant speed and wraps it around a rectangle. Apply advances a running
 * offset, adds it to the position delta in the shared effect state, and once the object has wholly
 * left on the side it moves towards, sets it back beyond the opposite side. The start position
 * enters the offset through Seek, not through the constructors.
 */
#include "objects/CScrollEffect.h"

#include "ContentReads.h"
#include "objects/EffectState.h"
#include "xml/CXmlNode.h"

namespace zant {

CScrollEffect::CScrollEffect() = default;

CScrollEffect::CScrollEffect(const CXmlNode& node) {
  if (!node.IsValid()) return;
  const std::string where = "Scroll effect '" + node.GetName() + "'";
  _change_flags = node.GetAttributeBool("offset", false) ? EffectState::changed_position | EffectState::changed_move
                                                         : EffectState::changed_position;
  _speed = content_reads::FiniteVec2(node, where.c_str(), "speed", core::vec2());
  _start_pos = content_reads::FiniteVec2(node, where.c_str(), "start_pos", core::vec2());
  _rect = content_reads::FiniteRect(node, where.c_str(), "rect", core::rect());
}

// The running offset is not copied, so a clone does not continue from this effect's place.
CScrollEffect::CScrollEffect(const CScrollEffect& other)
    : AEffect(other),
      _speed(other._speed),
      _rect(other._rect),
      _change_flags(other._change_flags),
      _start_pos(other._start_pos) {}

std::shared_ptr<AEffect> CScrollEffect::Clone() const { return std::make_shared<CScrollEffect>(*this); }

// Modes other than seek_forward, the end included, return to the start position, since the scroll
// has no end of its own.
void CScrollEffect::Seek(int mode, float time) {
  if (mode == seek_forward) {
    _offset_x += static_cast<double>(_speed.x) * time;
    _offset_y += static_cast<double>(_speed.y) * time;
    return;
  }
  _offset_x = _start_pos.x;
  _offset_y = _start_pos.y;
}

void CScrollEffect::Apply(float dt, int /*channel_mask*/, EffectState* state) {
  _offset_x += static_cast<double>(_speed.x) * dt;
  _offset_y += static_cast<double>(_speed.y) * dt;
  state->position_delta.x += static_cast<float>(_offset_x);
  state->position_delta.y += static_cast<float>(_offset_y);
  state->change_flags |= _change_flags;

  // The test uses the summed position, with what other effects have already added to the delta.
  const core::vec2 place(state->position_base.x + state->position_delta.x,
                         state->position_base.y + state->position_delta.y);
  const core::vec2& size = state->size;
  float shift_x = 0.0f;
  float shift_y = 0.0f;
  const float width = _rect.right - _rect.left;
  const float height = _rect.bottom - _rect.top;
  // With a rectangle from 0 to 800 and a size of 100, an object at 801 is shifted by -900 to -99,
  // just reaching in from the left. An axis with speed 0 never wraps.
  if (_speed.x > 0.0f && place.x > _rect.right) shift_x = -(width + size.x);
  if (_speed.x < 0.0f && place.x + size.x < _rect.left) shift_x = width + size.x;
  if (_speed.y > 0.0f && place.y > _rect.bottom) shift_y = -(height + size.y);
  if (_speed.y < 0.0f && place.y + size.y < _rect.top) shift_y = height + size.y;
  state->position_delta.x += shift_x;
  state->position_delta.y += shift_y;
  // The offset keeps the shift too; otherwise the next call would start from the place outside
  // again.
  _offset_x += shift_x;
  _offset_y += shift_y;
}

}  // namespace zant
