// The particles system: makes Magic emitters as graphic objects by emitter name.
#pragma once

#include <memory>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IParticles.h"
#include "systems/ParticlesDesc.h"
#include "systems/magic/IParticlesProvider.h"

namespace zant::engine_impl {

class CParticlesSystem : public IParticles,
                         public core::singleton_provider<CParticlesSystem, IParticlesProvider>,
                         public core::singleton<CParticlesSystem> {
public:
  explicit CParticlesSystem(const ParticlesDesc& desc);
  ~CParticlesSystem() override;

  // IParticles
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) override;
  using IParticles::CreateEmitter;

  // IParticlesProvider
  core::singleton_ptr<IParticles> GetParticles() override { return {this, AliveFlag()}; }

  int GetOption() const { return _option; }

private:
  int _option;  // from the start-up record; no operation reads it
};

// Creates the particles system; the empty value when no object could be made.
core::singleton_ptr<IParticlesProvider> CreateParticlesSystem(const ParticlesDesc& desc);

}  // namespace zant::engine_impl
