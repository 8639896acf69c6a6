// Bitmap fonts by alias, from the Font elements of the resource scripts.
#pragma once

#include <string>

#include "objects/FontData.h"

namespace zant {

class IFontCache {
public:
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(unsigned index) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  virtual bool Precache(const char* file) = 0;
  virtual bool PurgeUnused(const char* file) = 0;  // nothing to do: true
  // The font with its texture loaded; an empty font for a null, empty or unknown alias.
  // Valid until the alias is redefined, its script unloaded or the cache cleared.
  virtual const FontData& GetFont(const char* alias) = 0;
  virtual ~IFontCache() = default;

  const FontData& GetFont(const std::string& alias) { return GetFont(alias.c_str()); }
};

}  // namespace zant
