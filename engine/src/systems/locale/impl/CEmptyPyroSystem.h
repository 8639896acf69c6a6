// Stands for a second particle library that the engine does not have: no emitters.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IPyro.h"
#include "systems/locale/IPyroProvider.h"

namespace zant::engine_impl {

class CEmptyPyroSystem : public IPyro,
                         public core::singleton_provider<CEmptyPyroSystem, IPyroProvider>,
                         public core::singleton<CEmptyPyroSystem> {
public:
  CEmptyPyroSystem();
  ~CEmptyPyroSystem() override;

  // IPyro
  IPyroEmitter* CreateEmitter(const char*) override { return nullptr; }
  bool HasEmitter(const char*) override { return false; }
  bool GetSignature() override { return false; }
  using IPyro::CreateEmitter;
  using IPyro::HasEmitter;

  // IPyroProvider
  core::singleton_ptr<IPyro> GetPyro() override;
};

// Creates the empty Pyro system singleton; the empty value when no object could be made.
core::singleton_ptr<IPyroProvider> CreatePyroSystem();

}  // namespace zant::engine_impl
