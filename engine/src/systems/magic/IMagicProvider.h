// Manager of the Magic particle system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IMagic.h"

namespace zant::engine_impl {

class IMagicProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IMagic> GetMagic() = 0;
};

}  // namespace zant::engine_impl
