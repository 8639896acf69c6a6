// Textures by script alias or by file name, loaded on first use and kept until purged.
#pragma once

#include <string>

#include "kernel/ITexture.h"

namespace zant {

class ITextureCache {
public:
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  // Loads what is not loaded yet of one script (null: of every script).
  virtual bool Precache(const char* file) = 0;
  // Releases the textures nobody but the cache holds; answers how many.
  virtual int PurgeUnused() = 0;
  // An alias, or a file name (any of ":\/." in it) loaded with the flags (1 mipmaps,
  // 2 grey). Null for a null or empty name or a file that cannot be loaded.
  virtual texture_ptr GetTexture(const char* name, int flags) = 0;
  // The grey copy of a texture, kept under "(GRAY)" + its name.
  virtual texture_ptr GetGrayTexture(const texture_ptr& texture) = 0;
  // Keeps a texture made elsewhere under its own name (false when unnamed).
  virtual bool AddTexture(const texture_ptr& texture) = 0;
  virtual bool RemoveTexture(const texture_ptr& texture) = 0;
  // Writes the memory report: order 1 by file name, else by size.
  virtual void LogState(int order) = 0;
  virtual ~ITextureCache() = default;

  texture_ptr GetTexture(const std::string& name, int flags) { return GetTexture(name.c_str(), flags); }
};

}  // namespace zant
