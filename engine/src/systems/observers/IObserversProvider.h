// Provider of the observers system: the singleton's slots and the interface the
// engine::observers accessor publishes.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IObservers.h"

namespace zant::engine_impl {

class IObserversProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IObservers> GetObservers() = 0;
};

}  // namespace zant::engine_impl
