// A sprite cache whose descriptions a test sets by alias; an unknown alias answers
// `fallback`. Scripts are not read.
#pragma once

#include <map>
#include <string>

#include "resources/ISpriteCache.h"

namespace zant::test {

class MapSpriteCache final : public ISpriteCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  bool PurgeUnusedTextures() override { return true; }
  using ISpriteCache::GetSprite;
  using ISpriteCache::HasSprite;
  const SpriteDesc& GetSprite(const char* alias) override {
    const auto found = alias ? sprites.find(alias) : sprites.end();
    return found == sprites.end() ? fallback : found->second;
  }
  bool HasSprite(const char* alias) override { return alias && sprites.count(alias) != 0; }

  std::map<std::string, SpriteDesc> sprites;
  SpriteDesc fallback;
};

}  // namespace zant::test
