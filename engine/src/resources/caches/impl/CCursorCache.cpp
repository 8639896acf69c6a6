/*
 * Keeps cursor descriptions by alias, read from XML scripts, and hands them out by reference.
 * Loading registers the file in the script list, and the index given there is stamped on the
 * entries read from it, so unloading can erase them by that index. The XML cache is used only
 * while a script loads; lookups need nothing but the map.
 */
#include "resources/caches/impl/CCursorCache.h"

#include <utility>
#include <vector>

#include "core/parse.h"
#include "kernel/SafeLog.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

namespace {

struct Word {
  const char* text;
  int value;
};

// The OR of the flags of the known words; case-sensitive, as content writes them.
int ParseFlags(const std::string& text, std::initializer_list<Word> words) {
  std::vector<std::string> pieces;
  // Space, comma and bar all separate words, so "TAILED|ANIMATE" and "TAILED, ANIMATE" give the
  // same flags; an empty piece would match no word.
  core::Split(text, pieces, " ,|");
  int flags = 0;
  for (const std::string& piece : pieces)
    for (const Word& word : words)
      if (piece == word.text) flags |= word.value;
  return flags;
}

}  // namespace

CCursorCache::CCursorCache(const char* script, bool precache, core::singleton_ptr<IXmlCache> xml) : _xml(xml) {
  log::Trace("Cursor cache creating...");
  if (script && *script) LoadScript(script);
  if (precache) Precache(nullptr);
}

CCursorCache::~CCursorCache() { log::Trace("Cursor cache destroying..."); }

int CCursorCache::ParseSpriteMode(const std::string& text) {
  using namespace cursor_flags;
  return ParseFlags(text, {{"TAILED", TAILED}, {"ANIMATE", ANIMATE}, {"ANIMATEIDLE", ANIMATEIDLE}});
}

int CCursorCache::ParseEmitterMode(const std::string& text) {
  using namespace cursor_flags;
  return ParseFlags(text, {{"ONTOP", ONTOP}, {"MOVEASWHOLE", MOVEASWHOLE}});
}

// Unlike the flag parsers, the whole text must equal one word: "HAND" gives HAND, while "HAND
// ARROW" gives NONE.
int CCursorCache::ParseSystem(const std::string& text) {
  using namespace system_cursor;
  static const Word kinds[] = {{"ARROW", ARROW}, {"HELP", HELP}, {"IBEAM", IBEAM},
                               {"WAIT", WAIT},   {"HAND", HAND}, {"CROSS", SIZEALL}};
  for (const Word& kind : kinds)
    if (text == kind.text) return kind.value;
  return NONE;
}

unsigned CCursorCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  // Without a live XML cache the file stays registered with no entries read, and its index is
  // still returned.
  if (index == 0 || _xml.IsEmpty() || !_xml.IsAlive()) return index;
  ScriptReader reader(*_xml.ptr, false);
  reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadCursors(document, index); });
  return index;
}

void CCursorCache::ReadCursors(const CXmlFile& document, unsigned index) {
  const CXmlNodeList nodes = document.GetNodes("//ResourceScript/Cursor");
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const CXmlNode node = nodes.GetNode(i);
    std::string alias = node.GetAttribute("alias");
    // GetCursor answers an empty alias with the default, so an entry without a name could not be
    // reached through it.
    if (alias.empty()) continue;
    CursorEntry entry;
    entry.script = index;
    CursorDesc& desc = entry.desc;
    desc.sprite = node.GetAttribute("sprite");
    desc.sprite_mode = ParseSpriteMode(node.GetAttribute("sprite_mode"));
    desc.ani_pause = node.GetAttributeFloat("ani_pause", 0.0f);
    desc.emitter = node.GetAttribute("emitter");
    desc.emitter_mode = ParseEmitterMode(node.GetAttribute("emitter_mode"));
    desc.emitter_offset = node.GetAttributeVec2("emitter_offset", core::vec2());
    // Read from content, a missing kind is none; only a default-made description is the arrow.
    desc.system = ParseSystem(node.GetAttribute("system"));
    // The new entry replaces the old one whole, script index included, and attributes it leaves
    // out are not inherited. If scripts 1 and 2 both define an alias, in that order, unloading 1
    // leaves it and unloading 2 removes it without bringing back the first definition.
    const auto found = _entries.find(alias);
    if (found != _entries.end())
      found->second = std::move(entry);
    else
      _entries.emplace(std::move(alias), std::move(entry));
  }
}

bool CCursorCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  // Index 0 means the file is not listed, so it never reaches the other overload.
  return index != 0 && UnloadScript(index);
}

bool CCursorCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

void CCursorCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

bool CCursorCache::Precache(const char*) {
  // The two capitals are the Cyrillic letter (U+0421), as this line has always been written.
  log::Trace(
      "\xD0\xA1"
      "Cursor"
      "\xD0\xA1"
      "ache::Precache() not implemented yet.");
  return true;
}

int CCursorCache::PurgeUnused() {
  log::Trace("CCursorCache::PurgeUnused() not implemented yet.");
  return 0;
}

// The reference points into the map or at the static default. It is good until UnloadScript or
// Clear erases the entry; a redefinition assigns in place, so a held reference then shows the new
// values.
const CursorDesc& CCursorCache::GetCursor(const char* alias) {
  static const CursorDesc kDefault;
  if (!alias || !*alias) return kDefault;
  const auto found = _entries.find(std::string_view(alias));
  return found == _entries.end() ? kDefault : found->second.desc;
}

const CursorEntry* CCursorCache::FindEntry(std::string_view alias) const {
  const auto found = _entries.find(alias);
  return found == _entries.end() ? nullptr : &found->second;
}

}  // namespace zant::resources_impl
