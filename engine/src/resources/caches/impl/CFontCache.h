// Bitmap fonts by alias, read from the Font elements of the resource scripts (Include is
// not followed). A font's texture is taken from the texture cache on first use.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/singleton_ptr.h"
#include "resources/IFontCache.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/FontEntry.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

class CFontCache final : public IFontCache {
public:
  CFontCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml,
             core::singleton_ptr<ITextureCache> textures);
  ~CFontCache() override;
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(unsigned index) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char* file) override;
  bool PurgeUnused(const char*) override { return true; }
  const FontData& GetFont(const char* alias) override;
  using IFontCache::GetFont;

private:
  void ReadScript(const CXmlFile& document, unsigned index);
  void LoadTexture(FontEntry& entry);

  CScriptList _scripts;
  std::map<std::string, FontEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
  core::singleton_ptr<ITextureCache> _textures;
};

}  // namespace zant::resources_impl
