// Provider of the controls registry: the singleton's slots and the interface the
// engine::controls accessor publishes.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IControls.h"

namespace zant::engine_impl {

class IControlsProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IControls> GetControls() = 0;
};

}  // namespace zant::engine_impl
