/*
 * Maps aliases from scripts to samples that are loaded on demand, singly by GetSound or in bulk by
 * LoadGroup. ReadSamples stores the settings, and LoadSample opens the file through kernel::audio
 * and applies them. UnloadGroup and PurgeUnused drop only the sample and keep the entry, so the
 * next GetSound loads it again with the same settings. A name without an entry is tried as a file
 * name.
 */
#include "resources/caches/impl/CSoundCache.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/convert.h"
#include "core/parse.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

namespace {

// Whole milliseconds, truncated. Content can hold anything: out-of-range and NaN texts
// saturate instead of overflowing the conversion.
int SecondsToMs(float seconds) {
  const float ms = seconds * 1000.0f;
  // Tested first because every comparison with NaN is false, so it would pass both range checks
  // and reach the cast.
  if (std::isnan(ms)) return 0;
  // As a float the largest int rounds up to 2147483648, which no longer fits an int, so equality
  // has to saturate too.
  if (ms >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (ms <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(ms);
}

// "volume hold [fade]" with hold and fade in seconds; fewer than two pieces: none.
PlayParams ParseMusicFade(const std::string& text) {
  PlayParams params;
  std::vector<std::string> pieces;
  // "50 0.5 2" gives volume 50, hold 500 and fade 2000; "50 0.5" leaves fade at its default. With
  // a single piece even the volume is ignored.
  if (core::Split(text, pieces, " ,") < 2) return params;
  params.volume = core::StringToInt(pieces[0]);
  params.hold = SecondsToMs(core::StringToFloat(pieces[1]));
  if (pieces.size() >= 3) params.fade = SecondsToMs(core::StringToFloat(pieces[2]));
  return params;
}

}  // namespace

CSoundCache::CSoundCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml) : _xml(xml) {
  log::Trace("Sample cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CSoundCache::~CSoundCache() { log::Trace("Sample cache destroying..."); }

unsigned CSoundCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  // The index is returned even when there is no XML cache to read the script with.
  if (index == 0 || _xml.IsEmpty() || !_xml.IsAlive()) return index;
  ScriptReader reader(*_xml.ptr, true);
  // Samples found in included files get the index of the loaded script and are unloaded with it.
  reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadSamples(document, index); });
  return index;
}

void CSoundCache::ReadSamples(const CXmlFile& document, unsigned index) {
  const CXmlNodeList nodes = document.GetNodes("//ResourceScript/Sample");
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const CXmlNode node = nodes.GetNode(i);
    std::string alias = node.GetAttribute("alias");
    if (alias.empty()) continue;
    SampleEntry entry;
    entry.script = index;
    entry.file = node.GetAttribute("file");
    entry.max_channels = node.GetAttributeInt("max_channels", 4);
    entry.volume = node.GetAttributeInt("volume", 100);
    entry.pan = node.GetAttributeInt("pan", 0);
    // The script gives a percentage and the entry keeps a factor: 150 becomes 1.5, and a missing
    // freq becomes 1.
    entry.frequency = node.GetAttributeFloat("freq", 100.0f) / 100.0f;
    // -1 marks a sample without a group, the only kind that PurgeUnused releases.
    entry.group = node.GetAttributeInt("group", -1);
    entry.music_fade = ParseMusicFade(node.GetAttribute("music_fade"));
    // A redefinition replaces the whole entry; its loaded sample goes with the old one.
    const auto found = _entries.find(alias);
    if (found != _entries.end())
      found->second = std::move(entry);
    else
      _entries.emplace(std::move(alias), std::move(entry));
  }
}

bool CSoundCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

bool CSoundCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

void CSoundCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

void CSoundCache::LoadSample(SampleEntry& entry) {
  // When audio is down or the file does not load, sample stays null, and the next GetSound or
  // matching LoadGroup tries again.
  if (!kernel::audio.IsAlive()) return;
  entry.sample = kernel::audio->LoadSound(entry.file.c_str());
  if (!entry.sample) return;
  // A limit of 0 or less is not passed on, which leaves the sample's own channel limit as it was
  // loaded.
  if (entry.max_channels > 0) entry.sample->SetMaxChannels(entry.max_channels);
  entry.sample->SetDefaults(entry.volume, entry.pan, entry.frequency);
}

bool CSoundCache::LoadGroup(int group) {
  bool loaded = false;
  for (auto& [alias, entry] : _entries) {
    // As an argument -1 means every group: LoadGroup(2) takes only entries of group 2,
    // LoadGroup(-1) takes them all. Entries that have their sample are passed over.
    if (entry.sample || (group != -1 && entry.group != group)) continue;
    LoadSample(entry);
    // Set for each entry tried, whatever LoadSample achieved, so true means that something was
    // waiting to be loaded.
    loaded = true;
  }
  return loaded;
}

bool CSoundCache::Precache(const char*) {
  log::Trace("CSoundCache::Precache() not implemented yet.");
  return true;
}

int CSoundCache::UnloadGroup(int group) {
  int released = 0;
  for (auto& [alias, entry] : _entries) {
    if (!entry.sample || (group != -1 && entry.group != group)) continue;
    // Gives up the cache's own pointer; the count returned is of entries emptied this way.
    entry.sample = nullptr;
    ++released;
  }
  return released;
}

int CSoundCache::PurgeUnused() {
  int released = 0;
  for (auto& [alias, entry] : _entries) {
    // The choice rests on the group alone: samples that belong to a group stay until UnloadGroup.
    if (!entry.sample || entry.group != -1) continue;
    entry.sample = nullptr;
    ++released;
  }
  return released;
}

sound_ptr CSoundCache::GetSound(const char* alias, PlayParams* fade) {
  if (!alias || !*alias) return nullptr;
  const auto found = _entries.find(std::string_view(alias));
  if (found != _entries.end()) {
    SampleEntry& entry = found->second;
    if (!entry.sample) LoadSample(entry);
    // Filled in even if the sample failed to load. For a sample opened by file name the caller's
    // value is left untouched, so it should be set before the call.
    if (fade && entry.script != 0) *fade = entry.music_fade;
    return entry.sample;
  }
  if (!kernel::audio.IsAlive()) return nullptr;
  sound_ptr sample = kernel::audio->LoadSound(alias);
  // A failed load adds no entry, so the same name is tried afresh next time.
  if (!sample) return nullptr;
  // Kept with the name as its file, so that it loads again after a purge; its defaults
  // (the markers, no limit) are those of a fresh load.
  SampleEntry entry;
  entry.sample = sample;
  entry.file = alias;
  _entries.emplace(alias, std::move(entry));
  return sample;
}

const SampleEntry* CSoundCache::FindEntry(std::string_view alias) const {
  const auto found = _entries.find(alias);
  return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace zant::resources_impl
