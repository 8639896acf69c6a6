// Textures by script alias or by file name. Aliases come from the Texture elements of the resource scripts (and their
// includes); any name holding one of ":\/." is a file, kept under its normalised name with "(gray)" before and
// "(flags)" after as the flags ask. Textures load on first use or Precache and stay until a purge finds that nobody
// else holds them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/singleton_ptr.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/TextureEntry.h"

namespace zant {
class CXmlFile;
}

namespace zant::resources_impl {

class CTextureCache final : public ITextureCache {
public:
  // Loads script (when given) and, with precache, every texture it lists.
  CTextureCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml);
  CTextureCache(const CTextureCache&) = delete;
  CTextureCache& operator=(const CTextureCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char* file) override;
  int PurgeUnused() override;
  texture_ptr GetTexture(const char* name, int flags) override;
  using ITextureCache::GetTexture;
  texture_ptr GetGrayTexture(const texture_ptr& texture) override;
  bool AddTexture(const texture_ptr& texture) override;
  bool RemoveTexture(const texture_ptr& texture) override;
  void LogState(int order) override;
  ~CTextureCache() override;

  bool UnloadScript(unsigned index);
  using ITextureCache::UnloadScript;

private:
  using Entries = std::map<std::string, TextureEntry, std::less<>>;

  void ReadTextures(const CXmlFile& document, unsigned index);
  // Makes the entry's texture again as its origin says; null when it cannot.
  texture_ptr Load(const std::string& key, const TextureEntry& entry);

  CScriptList _scripts;
  Entries _entries;
  core::singleton_ptr<IXmlCache> _xml;
  std::string _key;  // lookup keys are built here, so a warm lookup does not allocate
};

}  // namespace zant::resources_impl
