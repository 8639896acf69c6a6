// A receiver of the observers system's numbered events (engine::observers). The system
// does not own its observers: each must unsubscribe before it dies (AObserver does).
#pragma once

#include "core/variant.h"

namespace zant {

class IObserver {
public:
  // Called on the posting thread, before Notify returns; may subscribe, unsubscribe or
  // post further events.
  virtual void OnNotify(int event, const core::variant& value1, const core::variant& value2) = 0;
  virtual ~IObserver() = default;
};

}  // namespace zant
