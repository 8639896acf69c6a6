// Provider of the ten resource caches: the singleton's slots and the getters whose
// results the resources:: accessors publish. Every getter carries the provider's alive
// flag.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "resources/ResourceCachesFwd.h"

namespace zant::resources_impl {

class IResourceCachesProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IXmlCache> GetXmlCache() = 0;
  virtual core::singleton_ptr<IRenderStateCache> GetRenderStateCache() = 0;
  virtual core::singleton_ptr<ITextureCache> GetTextureCache() = 0;
  virtual core::singleton_ptr<ISoundCache> GetSoundCache() = 0;
  virtual core::singleton_ptr<IMusicCache> GetMusicCache() = 0;
  virtual core::singleton_ptr<ISpriteCache> GetSpriteCache() = 0;
  virtual core::singleton_ptr<IFontCache> GetFontCache() = 0;
  virtual core::singleton_ptr<ILocaleCache> GetLocaleCache() = 0;
  virtual core::singleton_ptr<IGuiCache> GetGuiCache() = 0;
  virtual core::singleton_ptr<ICursorCache> GetCursorCache() = 0;
};

}  // namespace zant::resources_impl
