// The resource caches' part of the start-up record: one resource script a cache.
// An empty script leaves that cache empty.
#pragma once

#include <string>

namespace zant {

struct ResourceScriptDesc {
  std::string script;
  bool precache = false;
};

struct ResourcesDesc {
  bool cache_xml_files = false;        // keep parsed XML files
  ResourceScriptDesc reserved_script;  // kept for the record's layout; the engine does not read it
  ResourceScriptDesc render_states;
  ResourceScriptDesc textures;
  ResourceScriptDesc sounds;
  ResourceScriptDesc musics;
  ResourceScriptDesc sprites;
  float sprite_time_base = 60.0f;
  ResourceScriptDesc fonts;
  ResourceScriptDesc locales;
  ResourceScriptDesc gui;
  ResourceScriptDesc cursors;
};

}  // namespace zant
