// An effect that needs its target as a concrete class. The typed target is the target
// cast at run time, null when the target is of another kind or missing; derived effects
// write type-specific properties only through a non-null typed target. Instantiating
// needs T's full definition.
#pragma once

#include "objects/AEffect.h"

namespace zant {

template <class T>
class ASpecEffect : public AEffect {
public:
  explicit ASpecEffect(IEffectTarget* target = nullptr) : AEffect(target), _typed_target(dynamic_cast<T*>(target)) {}
  // A copy is detached, so it has no typed target.
  ASpecEffect(const ASpecEffect& other) : AEffect(other) {}

  T* GetTypedTarget() const { return _typed_target; }

  void Process(float dt, int channel_mask, EffectState* state) override {
    // An object copied with its effects attaches them while only its base part exists,
    // when the cast cannot succeed yet; it does once the whole object does.
    if (!_typed_target && GetTarget()) _typed_target = dynamic_cast<T*>(GetTarget());
    AEffect::Process(dt, channel_mask, state);
  }

protected:
  void OnTargetChanged() override {
    AEffect::OnTargetChanged();
    _typed_target = dynamic_cast<T*>(GetTarget());
  }

  T* _typed_target = nullptr;
};

}  // namespace zant
