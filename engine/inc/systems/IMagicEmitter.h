// One emitter instance of the Magic particle system: stopped, emitting, or stopping
// (no new particles while the living ones finish). The caller owns it; main thread only.
#pragma once

#include "core/vec2.h"

namespace zant {

class IMagicEmitter {
public:
  virtual void StopEmitting() = 0;
  // Stops at once and clears the particles.
  virtual void Kill() = 0;
  // restart rewinds an emitter that is not stopped; an emitting one goes on otherwise.
  virtual void Start(bool restart) = 0;
  // Emitting or stopping.
  virtual bool IsEmitting() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool IsLooped() const = 0;
  // mode 1: the living particles move (turn) with the emitter; 0: they stay.
  virtual void SetPosition(const core::vec2& position, int mode) = 0;
  // Degrees, clockwise on screen.
  virtual void SetDirection(float degrees, int mode) = 0;
  virtual void SetScale(float scale) = 0;
  // 0..1; the particles' alpha is multiplied by 1 - transparency.
  virtual void SetTransparency(float transparency) = 0;
  // 0 replays the same particles on each restart; 1 continues the random stream.
  virtual void SetRandomMode(int mode) = 0;
  virtual void Update(double seconds) = 0;
  virtual void Render() = 0;
  virtual ~IMagicEmitter() = default;
};

}  // namespace zant
