// Sprite descriptions by alias, from the Sprite elements of the resource scripts.
#pragma once

#include <string>

#include "resources/SpriteDesc.h"

namespace zant {

class ISpriteCache {
public:
  virtual unsigned LoadScript(const char* file) = 0;
  virtual bool UnloadScript(unsigned index) = 0;
  virtual bool UnloadScript(const char* file) = 0;
  virtual void Clear() = 0;
  virtual bool Precache(const char* file) = 0;
  virtual bool PurgeUnused(const char* file) = 0;  // nothing to do: true
  // Drops the textures that only the descriptions and the texture cache hold.
  virtual bool PurgeUnusedTextures() = 0;
  // The description; a default one for a null, empty or unknown alias. The reference is
  // valid until the alias is redefined, its script unloaded or the cache cleared.
  virtual const SpriteDesc& GetSprite(const char* alias) = 0;
  virtual bool HasSprite(const std::string& alias) { return HasSprite(alias.c_str()); }
  virtual bool HasSprite(const char* alias) = 0;
  virtual ~ISpriteCache() = default;

  const SpriteDesc& GetSprite(const std::string& alias) { return GetSprite(alias.c_str()); }
};

}  // namespace zant
