/*
 * Stores GUI kind records in one table per control family and looks them up by name. A script and
 * its includes are parsed into these tables under one script index, which later selects the
 * records to erase on unload. Lookups share one search that falls back to the kind "0" of the same
 * table. Panels alone go further: their texture is fetched from the texture cache during lookup
 * and kept in the record.
 */
#include "resources/caches/impl/CGuiCache.h"

#include <string>
#include <utility>

#include "kernel/SafeLog.h"
#include "resources/ITextureCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/ScriptReader.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNodeList.h"

namespace zant::resources_impl {

namespace {

// Reads one kind list of a document. An unnamed element is named by its position in the
// list, named elements counted too.
template <class Desc, class Parse>
void ReadGuiKindList(const CXmlFile& document, const char* xpath, unsigned index, GuiKindTable<Desc>& table,
                     Parse parse) {
  const CXmlNodeList nodes = document.GetNodes(xpath);
  for (unsigned i = 0; i < nodes.GetCount(); ++i) {
    const CXmlNode node = nodes.GetNode(i);
    std::string name = node.GetAttribute("kind");
    // A first element left unnamed becomes "0", the kind FindGuiKind falls back to. Positions
    // start again with each list and document, so an unnamed second Button in two documents is "1"
    // in both, and the one read later wins.
    if (name.empty()) name = std::to_string(i);
    GuiKindEntry<Desc> entry;
    entry.script = index;
    parse(node, entry.desc);
    // Assigning in place keeps the record's address, so a pointer handed out earlier sees the new
    // description.
    const auto found = table.find(name);
    if (found != table.end())
      found->second = std::move(entry);
    else
      table.emplace(std::move(name), std::move(entry));
  }
}

// The entry of name, else (with a warning) of "0", else null (a second warning).
template <class Desc>
GuiKindEntry<Desc>* FindGuiKind(GuiKindTable<Desc>& table, const char* name, const char* warning) {
  // A null or empty name gets null at once, with neither a warning nor the fallback to "0".
  if (name == nullptr || *name == '\0') return nullptr;
  const auto found = table.find(std::string_view(name));
  if (found != table.end()) return &found->second;
  // The warning text serves as the format, so callers must pass one with a single %s for the name.
  log::Warning(warning, name);
  // Ends the recursion: when "0" itself is missing, searching for it again would never stop.
  if (name[0] == '0' && name[1] == '\0') return nullptr;
  return FindGuiKind(table, "0", warning);
}

template <class Desc>
const Desc* GuiKindDesc(GuiKindEntry<Desc>* entry) {
  return entry ? &entry->desc : nullptr;
}

}  // namespace

CGuiCache::CGuiCache(const char* script, core::singleton_ptr<IXmlCache> xml,
                     core::singleton_ptr<ITextureCache> textures)
    : _xml(xml), _textures(textures) {
  log::Trace("Gui control types cache creating...");
  if (script && *script) LoadScript(script);
}

CGuiCache::~CGuiCache() { log::Trace("Gui control types cache destroying..."); }

unsigned CGuiCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0 || _xml.IsEmpty() || !_xml.IsAlive()) return index;
  // With true, includes are read too. The lambda passes the same index for every document, so
  // kinds from an included file belong to the script loaded here and go when it is unloaded.
  ScriptReader reader(*_xml.ptr, true);
  reader.ReadFile(_scripts.GetName(index), [&](const CXmlFile& document) { ReadScript(document, index); });
  return index;
}

// An element is found only inside its group, so a Button directly under ResourceScript is not
// read. A new family needs its line here and also in UnloadScript and Clear.
void CGuiCache::ReadScript(const CXmlFile& document, unsigned index) {
  ReadGuiKindList(document, "//ResourceScript/Panels/Panel", index, _panels, ParsePanelKind);
  ReadGuiKindList(document, "//ResourceScript/Glyphs/Glyph", index, _glyphs, ParseGlyphKind);
  ReadGuiKindList(document, "//ResourceScript/Buttons/Button", index, _buttons, ParseButtonKind);
  ReadGuiKindList(document, "//ResourceScript/TrackBars/TrackBar", index, _track_bars, ParseTrackBarKind);
  ReadGuiKindList(document, "//ResourceScript/ProgressBars/ProgressBar", index, _progress_bars, ParseProgressBarKind);
  ReadGuiKindList(document, "//ResourceScript/CheckBoxes/CheckBox", index, _check_boxes, ParseCheckBoxKind);
  ReadGuiKindList(document, "//ResourceScript/Indicators/Indicator", index, _indicators, ParseIndicatorKind);
}

bool CGuiCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

bool CGuiCache::UnloadScript(unsigned index) {
  // Free comes first: if it refuses the index, no table is touched.
  if (!_scripts.Free(index)) return false;
  // One script may fill several families, so its index has to be swept from all seven tables.
  EraseScriptEntries(_panels, index);
  EraseScriptEntries(_glyphs, index);
  EraseScriptEntries(_buttons, index);
  EraseScriptEntries(_track_bars, index);
  EraseScriptEntries(_progress_bars, index);
  EraseScriptEntries(_check_boxes, index);
  EraseScriptEntries(_indicators, index);
  return true;
}

// Drops the records of every script, so description pointers obtained earlier must not be used
// afterwards.
void CGuiCache::Clear() {
  _scripts.Clear();
  _panels.clear();
  _glyphs.clear();
  _buttons.clear();
  _track_bars.clear();
  _progress_bars.clear();
  _check_boxes.clear();
  _indicators.clear();
}

// After a fallback the texture is stored in the "0" record, as that is the one returned. When no
// texture can be had the description is still returned, with texture_ref empty, so callers have to
// allow for that.
const GuiPanelDesc* CGuiCache::GetPanelKind(const char* name) {
  GuiKindEntry<GuiPanelDesc>* entry = FindGuiKind(_panels, name, "Error: invalid panel kind: %s!");
  if (entry == nullptr) return nullptr;
  GuiPanelDesc& desc = entry->desc;
  // Retried while the texture cannot be had, so a texture that arrives later is found.
  if (!desc.texture_ref && !_textures.IsEmpty() && _textures.IsAlive())
    desc.texture_ref = _textures->GetTexture(desc.texture.c_str(), 0);
  return &desc;
}

// The pointer leads into the table and holds until the record is unloaded or cleared.
const GuiGlyphDesc* CGuiCache::GetGlyphKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_glyphs, name, "Error: invalid glyph kind: %s!"));
}

const GuiButtonDesc* CGuiCache::GetButtonKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_buttons, name, "Error: invalid button kind: %s!"));
}

const GuiTrackBarDesc* CGuiCache::GetTrackBarKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_track_bars, name, "Error: invalid track bar kind: %s!"));
}

const GuiProgressBarDesc* CGuiCache::GetProgressBarKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_progress_bars, name, "Error: invalid progress bar kind: %s!"));
}

const GuiCheckBoxDesc* CGuiCache::GetCheckBoxKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_check_boxes, name, "Error: invalid check box kind: %s!"));
}

// The fallback stays in this table: an unknown indicator yields the indicator "0", not another
// family's.
const GuiIndicatorDesc* CGuiCache::GetIndicatorKind(const char* name) {
  return GuiKindDesc(FindGuiKind(_indicators, name, "Error: invalid indicator kind: %s!"));
}

}  // namespace zant::resources_impl
