// Provider of the (empty) Pyro particle system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IPyro.h"

namespace zant::engine_impl {

class IPyroProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IPyro> GetPyro() = 0;
};

}  // namespace zant::engine_impl
