/*
 * Logs the creation and destruction of the empty particle system and hands out the object itself
 * as IPyro; CreatePyroSystem makes the singleton behind IPyroProvider.
 */
#include "systems/locale/impl/CEmptyPyroSystem.h"

#include "kernel/SafeLog.h"

namespace zant::engine_impl {

CEmptyPyroSystem::CEmptyPyroSystem() { log::Trace("Empty pyro particles system creating..."); }

CEmptyPyroSystem::~CEmptyPyroSystem() { log::Trace("Empty pyro particles system destroying..."); }

core::singleton_ptr<IPyro> CEmptyPyroSystem::GetPyro() { return {this, AliveFlag()}; }

core::singleton_ptr<IPyroProvider> CreatePyroSystem() {
  return core::singleton<CEmptyPyroSystem>::Create<IPyroProvider>();
}

}  // namespace zant::engine_impl
