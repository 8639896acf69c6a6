// Provider of the locale system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/ILocale.h"

namespace zant::engine_impl {

class ILocaleProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<ILocale> GetLocale() = 0;
};

}  // namespace zant::engine_impl
