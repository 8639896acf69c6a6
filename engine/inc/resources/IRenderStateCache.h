// Render-state aliases of the resource scripts, turned into the graphics device's handles.
#pragma once

#include <string>

namespace zant {

class IRenderStateCache {
public:
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(unsigned index) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  virtual bool Precache(const char* file) = 0;     // nothing to do: true
  virtual bool PurgeUnused(const char* file) = 0;  // nothing to do: true
  // The handle registered for the alias; 1 (the default set) for a null, empty or
  // unknown alias.
  virtual int GetRenderState(const char* alias) = 0;
  virtual ~IRenderStateCache() = default;

  int GetRenderState(const std::string& alias) { return GetRenderState(alias.c_str()); }
};

}  // namespace zant
