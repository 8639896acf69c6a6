// Owns the ten resource caches. They are made in order (XML, render state, texture,
// sound, music, sprite, font, locale, GUI, cursor), each reading its script as it is
// made, and destroyed in reverse. A failure while making them destroys those made and
// ends as a fatal error.
#pragma once

#include <functional>
#include <memory>

#include "core/singleton.h"
#include "resources/ICursorCache.h"
#include "resources/IFontCache.h"
#include "resources/IGuiCache.h"
#include "resources/ILocaleCache.h"
#include "resources/IMusicCache.h"
#include "resources/IRenderStateCache.h"
#include "resources/ISoundCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/ResourcesDesc.h"
#include "resources/caches/impl/IResourceCachesProvider.h"

namespace zant::resources_impl {

// The caches a cache is made with, each carrying a flag that is true while the provider
// is being made and until it is taken down.
struct ResourceCacheLinks {
  core::singleton_ptr<IXmlCache> xml;
  core::singleton_ptr<IRenderStateCache> render_states;
  core::singleton_ptr<ITextureCache> textures;
  core::singleton_ptr<IFontCache> fonts;
};

// How each cache is made; tests replace entries to fail at one of them.
struct ResourceCacheCreators {
  template <class Cache>
  using creator = std::function<std::unique_ptr<Cache>(const ResourcesDesc&, const ResourceCacheLinks&)>;

  creator<IXmlCache> xml;
  creator<IRenderStateCache> render_states;
  creator<ITextureCache> textures;
  creator<ISoundCache> sounds;
  creator<IMusicCache> musics;
  creator<ISpriteCache> sprites;
  creator<IFontCache> fonts;
  creator<ILocaleCache> locales;
  creator<IGuiCache> gui;
  creator<ICursorCache> cursors;
};

// The engine's own caches.
ResourceCacheCreators DefaultResourceCacheCreators();

class CResourceCachesProvider : public core::singleton_provider<CResourceCachesProvider, IResourceCachesProvider>,
                                public core::singleton<CResourceCachesProvider> {
public:
  CResourceCachesProvider(const ResourcesDesc& desc, const ResourceCacheCreators& creators);
  ~CResourceCachesProvider() override;

  core::singleton_ptr<IXmlCache> GetXmlCache() override { return Published(_xml); }
  core::singleton_ptr<IRenderStateCache> GetRenderStateCache() override { return Published(_render_states); }
  core::singleton_ptr<ITextureCache> GetTextureCache() override { return Published(_textures); }
  core::singleton_ptr<ISoundCache> GetSoundCache() override { return Published(_sounds); }
  core::singleton_ptr<IMusicCache> GetMusicCache() override { return Published(_musics); }
  core::singleton_ptr<ISpriteCache> GetSpriteCache() override { return Published(_sprites); }
  core::singleton_ptr<IFontCache> GetFontCache() override { return Published(_fonts); }
  core::singleton_ptr<ILocaleCache> GetLocaleCache() override { return Published(_locales); }
  core::singleton_ptr<IGuiCache> GetGuiCache() override { return Published(_gui); }
  core::singleton_ptr<ICursorCache> GetCursorCache() override { return Published(_cursors); }

private:
  template <class Cache>
  static core::singleton_ptr<Cache> Published(const std::unique_ptr<Cache>& cache) {
    if (!cache) return {};
    return {cache.get(), AliveFlag()};
  }
  template <class Cache>
  core::singleton_ptr<Cache> Linked(const std::unique_ptr<Cache>& cache) const {
    return {cache.get(), &_caches_alive};
  }

  void MakeCaches(const ResourcesDesc& desc, const ResourceCacheCreators& creators);
  // Destroys, in reverse order, the caches that exist.
  void DestroyCaches();

  // The singleton's own flag is set only once construction has returned, but the caches
  // test the caches they are given while they are made.
  bool _caches_alive = true;
  std::unique_ptr<IXmlCache> _xml;
  std::unique_ptr<IRenderStateCache> _render_states;
  std::unique_ptr<ITextureCache> _textures;
  std::unique_ptr<ISoundCache> _sounds;
  std::unique_ptr<IMusicCache> _musics;
  std::unique_ptr<ISpriteCache> _sprites;
  std::unique_ptr<IFontCache> _fonts;
  std::unique_ptr<ILocaleCache> _locales;
  std::unique_ptr<IGuiCache> _gui;
  std::unique_ptr<ICursorCache> _cursors;
};

core::singleton_ptr<IResourceCachesProvider> CreateResourceCaches(const ResourcesDesc& desc);
// With the given cache creators (tests).
core::singleton_ptr<IResourceCachesProvider> CreateResourceCaches(const ResourcesDesc& desc,
                                                                  const ResourceCacheCreators& creators);

}  // namespace zant::resources_impl
