// Manager of the cursor system.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/ICursor.h"
#include "systems/ICursorInternal.h"

namespace zant::engine_impl {

// Gives access to one cursor system through two interfaces, ICursor and ICursorInternal, each
// handed out as its own singleton_ptr.
class ICursorProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<ICursor> GetCursor() = 0;
  virtual core::singleton_ptr<ICursorInternal> GetCursorInternal() = 0;
};

}  // namespace zant::engine_impl
