// One render-state alias: the set it stands for and the device handle it got.
#pragma once

#include "kernel/RenderState.h"

namespace zant::resources_impl {

struct RenderStateEntry {
  RenderState state;    // always the defaults: the element carries no states
  int handle = 0;       // 0 until the first lookup registers the set
  unsigned script = 0;  // the script that defined the alias
};

}  // namespace zant::resources_impl
