// The engine start-up record. It belongs to the program entry, which fills it and hands
// it to the engine start-up; the engine reads it and never writes it.
#pragma once

#include <string>

#include "kernel/KernelDesc.h"
#include "resources/ResourcesDesc.h"
#include "systems/LoopDesc.h"

namespace zant {

struct EngineDesc : KernelDesc {
  struct Magic {
    std::string script;      // particles script loaded at creation
    int atlas_width = 1024;  // not read: the particle system always gets 1024 by 1024
    int atlas_height = 1024;
    int reserved = 0;  // not read
    int loop_mode = 0;
    int position_mode = 0;
  };

  struct Cursor {
    std::string default_cursor;  // alias in the cursor cache
    bool custom_cursor = false;  // draw the cursor instead of the system's
  };

  ResourcesDesc resources;
  std::string pyro_script;  // copied and not used
  Magic magic;
  int particles_option = 0;
  LoopDesc loop;
  std::string reserved_text;  // kept for the record's layout; the engine does not read it
  Cursor cursor;
};

}  // namespace zant
