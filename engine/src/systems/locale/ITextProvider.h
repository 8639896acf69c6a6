// Provider of the text system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IText.h"

namespace zant::engine_impl {

class ITextProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IText> GetText() = 0;
};

}  // namespace zant::engine_impl
