// A fall that ends inside a frame cuts the frame there, so the landing is seen before
// anything else moves; the rest of the frame is carried to the next one.
#pragma once

// The time this frame advances by; `carry` holds what waits for the next frame.
inline float CutFrameAtFallEnd(float dt, float fall_wait, float& carry) {
  const float t = dt + carry;
  if (fall_wait > 0.0f && t > fall_wait) {
    carry = t - fall_wait;
    return fall_wait;
  }
  carry = 0.0f;
  return t;
}
