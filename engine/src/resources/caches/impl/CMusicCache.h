// The music cache over the audio kernel (kernel::audio) and the Music elements of its
// scripts (Include elements are not read).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/singleton_ptr.h"
#include "resources/IMusicCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/MusicEntry.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

class CMusicCache final : public IMusicCache {
public:
  CMusicCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml);
  ~CMusicCache() override;
  CMusicCache(const CMusicCache&) = delete;
  CMusicCache& operator=(const CMusicCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char* file) override;
  int PurgeUnused() override;
  music_ptr GetMusic(const char* alias) override;
  using IMusicCache::GetMusic;

  bool UnloadScript(unsigned index);

  // The entry of an alias; null when there is none.
  const MusicEntry* FindEntry(std::string_view alias) const;

private:
  void ReadMusics(const CXmlFile& document, unsigned index);

  CScriptList _scripts;
  std::map<std::string, MusicEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
};

}  // namespace zant::resources_impl
