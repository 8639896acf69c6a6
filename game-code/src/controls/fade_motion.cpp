#include "controls/fade_motion.h"

#include <cmath>

namespace {

float Magnitude(float speed) { return std::isnan(speed) ? 0.0f : std::fabs(speed); }

}  // namespace

CFadeMotion::CFadeMotion(float speed) : _speed(Magnitude(speed)) {}

void CFadeMotion::Start(int from, int to) {
  _accumulator = 0.0f;
  if (from == to) {
    _mode = Idle;
    return;
  }
  if (from < to) {
    _lower = from;
    _upper = to;
    _speed = Magnitude(_speed);
    _mode = Up;
  } else {
    _lower = to;
    _upper = from;
    _speed = -Magnitude(_speed);
    _mode = Down;
  }
}

bool CFadeMotion::Step(int& alpha, float dt) {
  if (_mode == Idle) return false;
  _accumulator += _speed * dt;
  if (!(std::fabs(_accumulator) >= 1.0f)) return false;
  // Ties go to even (the default rounding mode), so a half-unit remainder alternates
  // instead of always pushing the same way.
  const float whole = std::nearbyint(_accumulator);
  // An endless step (an endless speed) lands on the bound and keeps nothing.
  _accumulator = std::isfinite(whole) ? _accumulator - whole : 0.0f;
  // Compared as floats: a huge step (a long frame at a high speed) must not overflow int.
  const float candidate = static_cast<float>(alpha) + whole;
  if (candidate >= static_cast<float>(_upper)) {
    _mode = Idle;
    alpha = _upper;
  } else if (candidate <= static_cast<float>(_lower)) {
    _mode = Idle;
    alpha = _lower;
  } else {
    alpha = static_cast<int>(candidate);
  }
  return true;
}

int CFadeMotion::Target(int alpha) const {
  switch (_mode) {
    case Up:
      return _upper;
    case Down:
      return _lower;
    default:
      return alpha;
  }
}

float CFadeMotion::GetSpeed() const { return std::fabs(_speed); }

void CFadeMotion::SetSpeed(float speed) { _speed = _speed < 0.0f ? -Magnitude(speed) : Magnitude(speed); }
