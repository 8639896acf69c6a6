// Something effects attach to: up to a few effects, each in one slot, held by shared
// pointer. An effect tells its target of every start, stop, rewind and jump so the target
// can show the change at once. Requests that do not fit (a null effect, no free slot, an
// effect that is not here) are ignored or answered with -1. Main thread only.
#pragma once

#include <memory>

#include "objects/IEffectObserver.h"

namespace zant {

class AEffect;

class IEffectTarget : public IEffectObserver {
public:
  // The slot index, or -1 when the effect is null or no slot is free.
  virtual int AddEffect(std::shared_ptr<AEffect> effect) = 0;
  virtual void RemoveEffect(std::shared_ptr<AEffect> effect) = 0;
  virtual void OnEffectPlayStateChanged(bool was_playing, bool is_playing, int channel_mask) = 0;
};

}  // namespace zant
