// Provider of the values system: the singleton's slots and the interface the
// engine::values accessor publishes.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IValues.h"

namespace zant::engine_impl {

class IValuesProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IValues> GetValues() = 0;
};

}  // namespace zant::engine_impl
