// The sound cache over the audio kernel (kernel::audio) and the Sample elements of its
// scripts, includes first.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/singleton_ptr.h"
#include "resources/ISoundCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/SampleEntry.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

class CSoundCache final : public ISoundCache {
public:
  CSoundCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml);
  ~CSoundCache() override;
  CSoundCache(const CSoundCache&) = delete;
  CSoundCache& operator=(const CSoundCache&) = delete;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool LoadGroup(int group) override;
  bool Precache(const char* file) override;
  int UnloadGroup(int group) override;
  int PurgeUnused() override;
  sound_ptr GetSound(const char* alias, PlayParams* fade) override;
  using ISoundCache::GetSound;

  bool UnloadScript(unsigned index);

  // The entry of an alias; null when there is none.
  const SampleEntry* FindEntry(std::string_view alias) const;

private:
  void ReadSamples(const CXmlFile& document, unsigned index);
  static void LoadSample(SampleEntry& entry);

  CScriptList _scripts;
  std::map<std::string, SampleEntry, std::less<>> _entries;
  core::singleton_ptr<IXmlCache> _xml;
};

}  // namespace zant::resources_impl
