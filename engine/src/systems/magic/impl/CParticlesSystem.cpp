/*
 * Turns an emitter name into a shared graphic object backed by the Magic system, or into an empty
 * pointer and a warning when Magic is gone or lacks the name.
 */
#include "systems/magic/impl/CParticlesSystem.h"

#include "kernel/SafeLog.h"
#include "objects/CMagicEmitter.h"
#include "systems/IMagic.h"
#include "systems/engine.h"

namespace zant::engine_impl {

CParticlesSystem::CParticlesSystem(const ParticlesDesc& desc) : _option(desc.option) {
  log::Trace("Particles system creating...");
}

CParticlesSystem::~CParticlesSystem() { log::Trace("Particles system destroying..."); }

std::shared_ptr<AEmitter> CParticlesSystem::CreateEmitter(const char* name, float x, float y, bool start) {
  // A null or empty name returns an empty pointer quietly, without the warning below.
  if (!name || !*name) return {};
  if (engine::magic.IsAlive() && engine::magic->HasEmitter(name))
    return std::make_shared<CMagicEmitter>(name, x, y, start);
  log::Warning("Particles: fail to create emitter %s", name);
  return {};
}

core::singleton_ptr<IParticlesProvider> CreateParticlesSystem(const ParticlesDesc& desc) {
  return core::singleton<CParticlesSystem>::Create<IParticlesProvider>(desc);
}

}  // namespace zant::engine_impl
