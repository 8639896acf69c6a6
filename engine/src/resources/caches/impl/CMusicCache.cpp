/*
 * Maps aliases from scripts to music that is opened on first use. ReadMusics stores only the file
 * name and volume; GetMusic opens the file through kernel::audio and keeps the result in the
 * entry. A name that no script defines is tried as a file name and, if it opens, is cached in the
 * same map.
 */
#include "resources/caches/impl/CMusicCache.h"

#include <utility>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

CMusicCache::CMusicCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml) : _xml(xml) {
  log::Trace("Music cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CMusicCache::~CMusicCache() { log::Trace("Music cache destroying..."); }

unsigned CMusicCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  // Without an XML cache the script still takes an index, so a non-zero result does not prove that
  // anything was read.
  if (index == 0 || _xml.IsEmpty() || !_xml.IsAlive()) return index;
  ScriptReader reader(*_xml.ptr, false);
  reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadMusics(document, index); });
  return index;
}

void CMusicCache::ReadMusics(const CXmlFile& document, unsigned index) {
  const CXmlNodeList nodes = document.GetNodes("//ResourceScript/Music");
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const CXmlNode node = nodes.GetNode(i);
    std::string alias = node.GetAttribute("alias");
    if (alias.empty()) continue;
    MusicEntry entry;
    entry.script = index;
    entry.file = node.GetAttribute("file");
    entry.volume = node.GetAttributeInt("volume", 0);
    // A redefinition replaces the whole entry; its opened music goes with the old one.
    const auto found = _entries.find(alias);
    if (found != _entries.end())
      found->second = std::move(entry);
    else
      _entries.emplace(std::move(alias), std::move(entry));
  }
}

bool CMusicCache::UnloadScript(const char* file) {
  // A file loaded twice holds two indices, say 1 and 2, and its entries carry 2. The first unload
  // by name frees 1 and erases none of them; the second frees 2 and erases them.
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

bool CMusicCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

void CMusicCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

bool CMusicCache::Precache(const char*) {
  log::Trace("CMusicCache::Precache() not implemented yet.");
  return true;
}

int CMusicCache::PurgeUnused() {
  log::Trace("CMusicCache::PurgeUnused() not implemented yet.");
  return 0;
}

music_ptr CMusicCache::GetMusic(const char* alias) {
  if (!alias || !*alias) return nullptr;
  const auto found = _entries.find(std::string_view(alias));
  if (found != _entries.end()) {
    MusicEntry& entry = found->second;
    // If the audio kernel is down or the file does not open, music stays null and the next call
    // tries again.
    if (!entry.music && kernel::audio.IsAlive()) {
      entry.music = kernel::audio->LoadMusic(entry.file.c_str());
      if (entry.music) entry.music->SetVolume(entry.volume);
    }
    return entry.music;
  }
  if (!kernel::audio.IsAlive()) return nullptr;
  // A failed open is not cached, so it is also tried again next time.
  music_ptr music = kernel::audio->LoadMusic(alias);
  if (!music) return nullptr;
  // Opened by name: it keeps its own volume.
  MusicEntry entry;
  entry.music = music;
  entry.volume = 100;
  // No script index is set, so unloading a script leaves this entry alone; Clear removes it, and a
  // script defining the same alias replaces it.
  _entries.emplace(alias, std::move(entry));
  return music;
}

const MusicEntry* CMusicCache::FindEntry(std::string_view alias) const {
  // Map nodes do not move, so the pointer stays good until the entry is erased.
  const auto found = _entries.find(alias);
  return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace zant::resources_impl
