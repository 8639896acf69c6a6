// The fade both screen faders run: a constant speed in alpha units a second, moved only
// in whole units (the rest carries over to the next frame), ending exactly at its bound.
// The alpha itself stays with the fader; the motion only says where it goes.
#pragma once

class CFadeMotion {
public:
  enum Mode : int { Idle = 0, Up = 1, Down = 2 };

  explicit CFadeMotion(float speed);

  // A fade between the two ends, up when from < to, down when from > to; equal ends
  // leave it idle.
  void Start(int from, int to);
  // One frame of `dt` seconds: moves `alpha` when at least one whole unit has gathered
  // and answers whether it did (false while idle).
  bool Step(int& alpha, float dt);
  // Where the running fade ends; `alpha` when idle.
  int Target(int alpha) const;

  Mode GetMode() const { return _mode; }
  // Alpha units a second, without the direction.
  float GetSpeed() const;
  // Takes the magnitude; a running fade keeps its direction. A NaN reads as 0.
  void SetSpeed(float speed);

private:
  Mode _mode = Idle;
  float _speed;  // signed: the fade's direction
  float _accumulator = 0.0f;
  int _lower = 0;
  int _upper = 0;
};
