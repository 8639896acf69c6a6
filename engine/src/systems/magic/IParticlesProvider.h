// Manager of the particles system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IParticles.h"

namespace zant::engine_impl {

class IParticlesProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IParticles> GetParticles() = 0;
};

}  // namespace zant::engine_impl
