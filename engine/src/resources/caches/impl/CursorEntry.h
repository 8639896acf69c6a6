// One cursor description of the cursor cache, with the script that defined it.
#pragma once

#include "systems/CursorDesc.h"

namespace zant::resources_impl {

struct CursorEntry {
  unsigned script = 0;
  CursorDesc desc;
};

}  // namespace zant::resources_impl
