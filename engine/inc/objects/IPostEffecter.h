// Composes a parent's transform onto an object each time the object's own transform
// changed (a group of objects). Not owned by the object; main thread only.
#pragma once

namespace zant {

class AGfxObject;
struct EffectState;

class IPostEffecter {
public:
  // change_flags are those of EffectState; 0 asks for a recomputation of everything.
  virtual void ApplyPostEffect(AGfxObject* object, EffectState* state, int change_flags) = 0;
  virtual ~IPostEffecter() = default;
};

}  // namespace zant
