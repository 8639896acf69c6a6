// Mouse cursor descriptions (resources::cursors) of the Cursor elements of cursor
// scripts, by alias. Main thread only.
#pragma once

#include <string>

#include "systems/CursorDesc.h"

namespace zant {

class ICursorCache {
public:
  // The script's index (0 for a null or empty name). Cursor scripts have no includes.
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  // Not implemented: logs that and answers true.
  virtual bool Precache(const char* file) = 0;
  // Not implemented: logs that and answers 0.
  virtual int PurgeUnused() = 0;
  // A null, empty or unknown alias answers a default-made description (the arrow). The
  // reference holds until the alias is redefined, its script unloaded or the cache cleared.
  virtual const CursorDesc& GetCursor(const char* alias) = 0;
  virtual ~ICursorCache() = default;

  const CursorDesc& GetCursor(const std::string& alias) { return GetCursor(alias.c_str()); }
};

}  // namespace zant
