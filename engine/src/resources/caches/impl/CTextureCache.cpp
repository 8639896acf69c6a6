/*
 * Maps aliases and file names to textures, and remembers in each entry's origin how its texture
 * came to be. Scripts fill in entries without textures; GetTexture, GetGrayTexture and Precache
 * load them when needed, and GetTexture also adds entries for names it meets for the first time.
 * PurgeUnused drops textures nobody else holds but keeps entries that can be made again, so a
 * later request restores them. The lookup methods share the _key buffer, so its content only
 * counts within one call.
 */
#include "resources/caches/impl/CTextureCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/path.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/ScriptReader.h"
#include "xml/CXmlFile.h"

namespace zant::resources_impl {

namespace {

using Origin = TextureEntry::Origin;

// One such character is enough: "hero.png" is a file, "hero" is tried as an alias first.
bool IsFileName(const char* name) { return std::strpbrk(name, ":\\/.") != nullptr; }

}  // namespace

CTextureCache::CTextureCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml) : _xml(xml) {
  log::Trace("Texture cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CTextureCache::~CTextureCache() { log::Trace("Texture cache destroying..."); }

unsigned CTextureCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0) return 0;
  if (_xml.IsAlive()) {
    ScriptReader reader(*_xml.ptr, true);
    reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadTextures(document, index); });
  }
  return index;
}

void CTextureCache::ReadTextures(const CXmlFile& document, unsigned index) {
  const CXmlNodeList nodes = document.GetNodes("//ResourceScript/Texture");
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const CXmlNode node = nodes.GetNode(i);
    std::string alias = node.GetAttribute("alias");
    std::string file = node.GetAttribute("file");
    // Both attributes are required; an element lacking either is skipped and the rest of the
    // document is still read.
    if (alias.empty() || file.empty()) continue;
    TextureEntry entry;
    entry.script = index;
    entry.file = std::move(file);
    // Bit 1 asks for mipmaps and bit 2 for gray, so an element with both gets 3. GetTexture tests
    // the same gray bit in its flags.
    entry.flags = (node.GetAttributeBool("mipmap", false) ? 1 : 0) | (node.GetAttributeBool("gray", false) ? 2 : 0);
    // A redefined alias starts over: the texture loaded for the old definition goes.
    _entries.insert_or_assign(std::move(alias), std::move(entry));
  }
}

bool CTextureCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

bool CTextureCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

// Entries that came from lookups, gray copies and AddTexture go too, not just those of scripts.
// Textures that callers still hold live on through their own references.
void CTextureCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

bool CTextureCache::Precache(const char* file) {
  unsigned index = 0;
  if (file) {
    index = _scripts.IndexOf(file);
    if (index == 0) return false;
  }
  // A purged gray copy stays empty here, since Load has no source texture for it; GetGrayTexture
  // makes it again.
  for (auto& [key, entry] : _entries)
    if (!entry.texture && (!file || entry.script == index)) entry.texture = Load(key, entry);
  return true;
}

int CTextureCache::PurgeUnused() {
  int released = 0;
  for (auto it = _entries.begin(); it != _entries.end();) {
    TextureEntry& entry = it->second;
    if (entry.texture) {
      // AddRef returns the new count, which is the only way the count is read here; the Release
      // right after restores it.
      const int count = entry.texture->AddRef();
      entry.texture->Release();
      if (count == 2) {  // the cache's reference and the one just taken
        ++released;
        // Nothing can make an added texture again: its entry goes, so the name is free.
        if (entry.origin == Origin::Added) {
          // erase hands back the next entry, so the increment at the end of the loop must be
          // skipped.
          it = _entries.erase(it);
          continue;
        }
        entry.texture.reset();
      }
    }
    ++it;
  }
  return released;
}

texture_ptr CTextureCache::Load(const std::string& key, const TextureEntry& entry) {
  if (!kernel::graphics.IsAlive()) return {};
  switch (entry.origin) {
    case Origin::Script: {
      std::string file = entry.file;
      // The script's path is stored as written and normalised here, while a lookup's path was
      // normalised before it was stored.
      core::NormalizePath(file);
      return kernel::graphics->LoadTexture(file.c_str(), 0, entry.flags, key.c_str());
    }
    case Origin::Lookup:
      return kernel::graphics->LoadTexture(entry.requested.c_str(), 0, entry.requested_flags, key.c_str());
    case Origin::Gray:
    case Origin::Added:
      break;
  }
  return {};
}

texture_ptr CTextureCache::GetTexture(const char* name, int flags) {
  if (!name || !*name) return {};

  if (IsFileName(name)) {
    _key.assign((flags & 2) != 0 ? "(GRAY)" : "");
    _key += name;
    core::NormalizePath(_key);
    // Gray alone is covered by the prefix. Other bits append the whole flags value, so flags 3
    // give both the prefix and "(3)", and variants of one file get separate entries. The suffix
    // comes after normalising, which therefore does not touch it.
    if ((flags & ~2) != 0) {
      _key += '(';
      _key += std::to_string(flags);
      _key += ')';
    }
  } else {
    // An alias is its own key, and its entry's flags apply.
    const auto found = _entries.find(std::string_view(name));
    if (found != _entries.end()) {
      if (!found->second.texture) found->second.texture = Load(found->first, found->second);
      return found->second.texture;
    }
    // Not an alias after all: the device gets to try it as a file.
    _key.assign(name);
  }

  const auto found = _entries.find(std::string_view(_key));
  if (found != _entries.end()) {
    // An entry whose texture was purged, or failed to load again, gets another attempt on each
    // request.
    if (!found->second.texture) found->second.texture = Load(found->first, found->second);
    return found->second.texture;
  }

  if (!kernel::graphics.IsAlive()) return {};
  std::string file = name;
  core::NormalizePath(file);
  texture_ptr texture = kernel::graphics->LoadTexture(file.c_str(), 0, flags, _key.c_str());
  // Only a success is stored, so a name that fails is tried again next time. The path and flags
  // are kept for Load to repeat the request after a purge.
  if (texture) {
    TextureEntry entry;
    entry.texture = texture;
    entry.origin = Origin::Lookup;
    entry.requested = std::move(file);
    entry.requested_flags = flags;
    _entries.emplace(_key, std::move(entry));
  }
  return texture;
}

texture_ptr CTextureCache::GetGrayTexture(const texture_ptr& texture) {
  if (!texture) return {};
  // A gray texture is its own gray version and needs no entry.
  if (texture->IsGray()) return texture;

  const std::string& name = texture->GetName();
  if (!name.empty()) {
    _key.assign("(GRAY)");
    _key += name;
    const auto found = _entries.find(std::string_view(_key));
    if (found != _entries.end()) {
      TextureEntry& entry = found->second;
      // A purged copy is made again from the texture it is asked for now.
      if (!entry.texture && entry.origin == Origin::Gray && kernel::graphics.IsAlive())
        entry.texture = kernel::graphics->GetGrayTexture(texture, found->first.c_str());
      else if (!entry.texture)
        entry.texture = Load(found->first, entry);
      // Returned even when null: a known key does not go on to the code below, whose emplace would
      // not replace the entry.
      return entry.texture;
    }
  } else {
    // The buffer still holds the key of an earlier call. Left there, it would file this nameless
    // texture's copy under another's name; empty, it keeps the copy out of the map, and each call
    // makes a new one.
    _key.clear();
  }

  if (!kernel::graphics.IsAlive()) return {};
  texture_ptr gray = kernel::graphics->GetGrayTexture(texture, _key.c_str());
  if (gray && !_key.empty()) {
    TextureEntry entry;
    entry.texture = gray;
    entry.origin = Origin::Gray;
    _entries.emplace(_key, std::move(entry));
  }
  return gray;
}

bool CTextureCache::AddTexture(const texture_ptr& texture) {
  if (!texture || texture->GetName().empty()) return false;
  TextureEntry entry;
  entry.texture = texture;
  entry.origin = Origin::Added;
  // The texture's own name is the key, and an entry already there is replaced, whatever its
  // origin.
  _entries.insert_or_assign(texture->GetName(), std::move(entry));
  return true;
}

bool CTextureCache::RemoveTexture(const texture_ptr& texture) {
  if (!texture || texture->GetName().empty()) return false;
  // The match is by name alone; the pointer held in the entry is not compared.
  const auto found = _entries.find(std::string_view(texture->GetName()));
  if (found == _entries.end()) return false;
  _entries.erase(found);
  return true;
}

void CTextureCache::LogState(int order) {
  struct Record {
    const std::string* file;
    int64_t size;
  };
  std::vector<Record> records;
  int64_t total = 0;
  for (const auto& [key, entry] : _entries) {
    if (!entry.texture) continue;
    // The image's own size: the padding of the device surface is not the content's doing.
    const int64_t size = int64_t{entry.texture->GetImageWidth()} * entry.texture->GetImageHeight() * 4;
    records.push_back({&entry.file, size});
    total += size;
  }
  // Order 1 sorts by file name, any other value by size with the largest first. Ties keep the
  // map's key order because the sorts are stable.
  if (order == 1)
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return *a.file < *b.file; });
  else
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.size > b.size; });

  if (!kernel::IsLogAlive()) return;
  // The total is summed in bytes before dividing, so it can exceed the sum of the lines below,
  // each rounded down.
  kernel::log->Custom(1, true, "Texture cache state. Full size of loaded textures %dK", static_cast<int>(total / 1024));
  for (const Record& record : records)
    kernel::log->Custom(1, false, "%dK\t: %s", static_cast<int>(record.size / 1024), record.file->c_str());
}

}  // namespace zant::resources_impl
