// Sprite descriptions by alias, read from the Sprite elements of resource scripts (the
// top-level ones and those grouped under a Texture). Textures, render states and grid
// frames are filled on first lookup, and the textures can be given back by a purge.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/singleton_ptr.h"
#include "resources/IRenderStateCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/SpriteEntry.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

class CSpriteCache final : public ISpriteCache {
public:
  // A grid of more frames than this is refused: a typo must not allocate without bound.
  static constexpr int kMaxGridFrames = 4096;

  // ticks_per_second: the time base of frame durations in ticks (0 means 60).
  CSpriteCache(const char* script, bool precache, float ticks_per_second, core::singleton_ptr<IXmlCache> xml,
               core::singleton_ptr<IRenderStateCache> render_states, core::singleton_ptr<ITextureCache> textures);
  ~CSpriteCache() override;
  CSpriteCache(const CSpriteCache&) = delete;
  CSpriteCache& operator=(const CSpriteCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(unsigned index) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char* file) override;
  bool PurgeUnused(const char*) override { return true; }
  bool PurgeUnusedTextures() override;
  const SpriteDesc& GetSprite(const char* alias) override;
  bool HasSprite(const char* alias) override;
  using ISpriteCache::GetSprite;
  using ISpriteCache::HasSprite;

private:
  void ReadDocument(const CXmlFile& document, unsigned index);
  void ReadSprite(const CXmlNode& node, const std::string& default_texture, unsigned index);
  // Fetches the texture and render state, and lays out the grid.
  void Load(SpriteEntry& entry);
  void LayOutGrid(SpriteEntry& entry);
  float TimeBase() const { return _ticks_per_second == 0.0f ? 60.0f : _ticks_per_second; }

  CScriptList _scripts;
  // std::less<> lets lookups by string_view find an alias without making a string.
  std::map<std::string, SpriteEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
  core::singleton_ptr<IRenderStateCache> _render_states;
  core::singleton_ptr<ITextureCache> _textures;
  float _ticks_per_second;
};

}  // namespace zant::resources_impl
