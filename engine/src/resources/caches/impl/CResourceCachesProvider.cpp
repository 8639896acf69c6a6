/*
 * Builds the resource caches from a table of creator functions and takes them down again.
 * MakeCaches calls the creators one by one and, after making a cache that others need, puts it
 * into the links passed to the next creators. The links all point at _caches_alive, which
 * DestroyCaches clears before it destroys anything. CreateResourceCaches wraps the provider as a
 * singleton, with the engine's own creators unless others are given.
 */
#include "resources/caches/impl/CResourceCachesProvider.h"

#include <new>

#include "core/crush_exception.h"
#include "core/failure.h"
#include "resources/caches/impl/CCursorCache.h"
#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CLocaleCache.h"
#include "resources/caches/impl/CMusicCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSoundCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"

namespace zant::resources_impl {

ResourceCacheCreators DefaultResourceCacheCreators() {
  ResourceCacheCreators made;
  made.xml = [](const ResourcesDesc& desc, const ResourceCacheLinks&) {
    return std::unique_ptr<IXmlCache>(new CXmlCache(desc.cache_xml_files));
  };
  made.render_states = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    // The script pointer belongs to desc and is used only while the cache is being made. An empty
    // script name loads nothing.
    return std::unique_ptr<IRenderStateCache>(new CRenderStateCache(links.xml, desc.render_states.script.c_str()));
  };
  made.textures = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<ITextureCache>(
        new CTextureCache(desc.textures.script.c_str(), desc.textures.precache, links.xml));
  };
  made.sounds = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<ISoundCache>(new CSoundCache(desc.sounds.script.c_str(), desc.sounds.precache, links.xml));
  };
  made.musics = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<IMusicCache>(new CMusicCache(desc.musics.script.c_str(), desc.musics.precache, links.xml));
  };
  made.sprites = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    // Sprites use both render states and textures, so their creator must run after those two have
    // been linked.
    return std::unique_ptr<ISpriteCache>(new CSpriteCache(desc.sprites.script.c_str(), desc.sprites.precache,
                                                          desc.sprite_time_base, links.xml, links.render_states,
                                                          links.textures));
  };
  made.fonts = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<IFontCache>(
        new CFontCache(desc.fonts.script.c_str(), desc.fonts.precache, links.xml, links.textures));
  };
  made.locales = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    // A language takes font data and render states from these links when it is built, which can be
    // long after this call, so both caches must outlive the locale cache.
    return std::unique_ptr<ILocaleCache>(
        new CLocaleCache(desc.locales.script.c_str(), links.xml, links.render_states, links.fonts));
  };
  made.gui = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<IGuiCache>(new CGuiCache(desc.gui.script.c_str(), links.xml, links.textures));
  };
  made.cursors = [](const ResourcesDesc& desc, const ResourceCacheLinks& links) {
    return std::unique_ptr<ICursorCache>(
        new CCursorCache(desc.cursors.script.c_str(), desc.cursors.precache, links.xml));
  };
  return made;
}

CResourceCachesProvider::CResourceCachesProvider(const ResourcesDesc& desc, const ResourceCacheCreators& creators) {
  // The caches made so far go before the report, so the report is the last word.
  try {
    // If this throws, the destructor will not run, because the provider was never fully
    // constructed. Each handler therefore calls DestroyCaches itself, which also clears the alive
    // flag before any cache goes.
    MakeCaches(desc, creators);
  } catch (const core::crush_exception&) {
    // Passed on unchanged, so a crash that is already under way is not replaced by one of the
    // general messages below.
    DestroyCaches();
    throw;
  } catch (const std::bad_alloc&) {
    DestroyCaches();
    ZANT_CRASH("Resource caches creation fails - no memory");
  } catch (...) {
    // Anything else ends here, including the std::bad_function_call thrown when a creator in the
    // table is empty.
    DestroyCaches();
    ZANT_CRASH("Resource caches creation fails - unknown exception.");
  }
}

CResourceCachesProvider::~CResourceCachesProvider() { DestroyCaches(); }

void CResourceCachesProvider::MakeCaches(const ResourcesDesc& desc, const ResourceCacheCreators& creators) {
  ResourceCacheLinks links;
  _xml = creators.xml(desc, links);
  // Each link has to be filled before the first creator that reads it: a cache made earlier gets
  // an empty link. The render state creator, for example, sees only xml.
  links.xml = Linked(_xml);
  _render_states = creators.render_states(desc, links);
  links.render_states = Linked(_render_states);
  _textures = creators.textures(desc, links);
  links.textures = Linked(_textures);
  _sounds = creators.sounds(desc, links);
  _musics = creators.musics(desc, links);
  _sprites = creators.sprites(desc, links);
  _fonts = creators.fonts(desc, links);
  // Only the locale creator uses this link, so fonts have to be made before locales.
  links.fonts = Linked(_fonts);
  _locales = creators.locales(desc, links);
  _gui = creators.gui(desc, links);
  _cursors = creators.cursors(desc, links);
}

void CResourceCachesProvider::DestroyCaches() {
  // Cleared first, so that a cache which tests its links while being destroyed finds them dead.
  // Resetting an empty pointer does nothing, so this also works on a partial set: if the sound
  // creator throws, only the texture, render state and XML caches are there to destroy.
  _caches_alive = false;
  // The GUI, locale and font caches hold textures: they go before the texture cache.
  _cursors.reset();
  _gui.reset();
  _locales.reset();
  _fonts.reset();
  _sprites.reset();
  _musics.reset();
  _sounds.reset();
  _textures.reset();
  _render_states.reset();
  _xml.reset();
}

core::singleton_ptr<IResourceCachesProvider> CreateResourceCaches(const ResourcesDesc& desc) {
  // The temporary table is enough, since the creators are called only during construction and are
  // not kept.
  return CreateResourceCaches(desc, DefaultResourceCacheCreators());
}

core::singleton_ptr<IResourceCachesProvider> CreateResourceCaches(const ResourcesDesc& desc,
                                                                  const ResourceCacheCreators& creators) {
  return core::singleton<CResourceCachesProvider>::Create<IResourceCachesProvider>(desc, creators);
}

}  // namespace zant::resources_impl
