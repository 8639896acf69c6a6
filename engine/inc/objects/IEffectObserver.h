// Receives the event points that effects fire at their targets. Not owned by whoever
// holds it; main thread only.
#pragma once

#include "core/variant.h"

namespace zant {

class IEffectObserver {
public:
  virtual void OnEffectEvent(int event_id, const core::variant& param, const core::variant& param2) = 0;
  virtual ~IEffectObserver() = default;
};

}  // namespace zant
