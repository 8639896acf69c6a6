// The languages of the locale scripts, each built into a CLocale on first request.
#pragma once

#include <string>

#include "systems/CLocale.h"

namespace zant {

class ILocaleCache {
public:
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(unsigned index) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  virtual bool Precache(const char* file) = 0;     // nothing to do: true
  virtual bool PurgeUnused(const char* file) = 0;  // nothing to do: true
  // Null for a null, empty or unknown name.
  virtual locale_ptr GetLocale(const char* name) = 0;
  virtual locale_ptr GetDefaultLocale() = 0;
  virtual ~ILocaleCache() = default;

  locale_ptr GetLocale(const std::string& name) { return GetLocale(name.c_str()); }
};

}  // namespace zant
