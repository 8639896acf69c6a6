// Moves its target endlessly at a constant speed and wraps it inside a rectangle: an
// object that has left the rectangle on the side it moves to comes back in from the
// opposite side. For scrolling backgrounds and clouds. A rewind returns the offset to the
// start position; a clone keeps the start position. It never ends by itself. Main
// thread only.
#pragma once

#include <memory>

#include "core/rect.h"
#include "core/vec2.h"
#include "objects/AEffect.h"

namespace zant {

class CXmlNode;

class CScrollEffect : public AEffect {
public:
  CScrollEffect();
  // Attributes offset, speed, start_pos and rect (x y width height); an invalid node
  // keeps the defaults.
  explicit CScrollEffect(const CXmlNode& node);
  // Speed, rectangle, change flags and start position; the offset starts at (0, 0).
  CScrollEffect(const CScrollEffect& other);

  void Seek(int mode, float time) override;
  std::shared_ptr<AEffect> Clone() const override;

  void SetSpeed(const core::vec2& speed) { _speed = speed; }
  const core::vec2& GetSpeed() const { return _speed; }
  void SetRect(const core::rect& area) { _rect = area; }
  const core::rect& GetRect() const { return _rect; }
  void SetStartPosition(const core::vec2& position) { _start_pos = position; }
  const core::vec2& GetStartPosition() const { return _start_pos; }
  // EffectState::changed_position, with changed_move for a move.
  int GetChangeFlags() const { return _change_flags; }
  core::vec2 GetOffset() const { return {static_cast<float>(_offset_x), static_cast<float>(_offset_y)}; }

protected:
  void Apply(float dt, int channel_mask, EffectState* state) override;

private:
  core::vec2 _speed;
  core::rect _rect;
  int _change_flags = 3;
  // Double precision, so an endless scroll does not lose its steps.
  double _offset_x = 0.0;
  double _offset_y = 0.0;
  core::vec2 _start_pos;
};

}  // namespace zant
