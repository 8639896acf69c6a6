// Manager of the frame loop.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/ILoop.h"

namespace zant::engine_impl {

class ILoopProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<ILoop> GetLoop() = 0;
};

}  // namespace zant::engine_impl
