/*
 * Turns locale scripts into language tables in two stages. LoadScript notes which script index
 * names each alias; GetLocale later reads that script again and fills a CLocale, stored in the
 * alias's entry. Both stages use a ScriptReader that follows includes, so one language may be
 * spread over several files. The script index ties _scripts to _entries: unloading frees the
 * index, then drops the entries that carry it. Fonts and render states are fetched from their own
 * caches while a language is being built.
 */
#include "resources/caches/impl/CLocaleCache.h"

#include <new>
#include <string_view>
#include <utility>

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "objects/TextAlignment.h"
#include "resources/caches/impl/ScriptReader.h"

namespace zant::resources_impl {

CLocaleCache::CLocaleCache(const char* script, core::singleton_ptr<IXmlCache> xml,
                           core::singleton_ptr<IRenderStateCache> render_states, core::singleton_ptr<IFontCache> fonts)
    : _xml(xml), _render_states(render_states), _fonts(fonts) {
  log::Trace("Locales cache creating...");
  // A null or empty path leaves the cache empty. LoadScript uses _xml without testing it first, so
  // the XML cache must be alive by now.
  if (script && *script) LoadScript(script);
}

CLocaleCache::~CLocaleCache() { log::Trace("Locales cache destroying..."); }

unsigned CLocaleCache::LoadScript(const char* file) {
  const unsigned index = _scripts.Add(file);
  if (index == 0) return 0;
  const std::string name = _scripts.GetName(index);
  const xml_file_ptr document = _xml->GetFile(name);
  // The script keeps its index even when its document cannot be had, so the caller can still
  // unload it.
  if (!document) return index;

  // The first script with a non-empty default_locale decides it; later scripts find the name set
  // and leave it. The attribute is taken from the script itself, not from the files it includes.
  if (_default_locale.empty()) _default_locale = document->GetNode("//ResourceScript").GetAttribute("default_locale");
  ScriptReader reader(*_xml.ptr, true);
  // The captured index is that of the loaded script, so names found in an included file belong to
  // the script that includes it and go when it is unloaded.
  reader.ReadDocument(name, *document, [this, index](const CXmlFile& script) { ReadNames(script, index); });
  return index;
}

void CLocaleCache::ReadNames(const CXmlFile& document, unsigned index) {
  const CXmlNodeList languages = document.GetNodes("//ResourceScript/Locale");
  for (unsigned i = 0; i < languages.GetCount(); ++i) {
    const std::string alias = languages.GetNode(i).GetAttribute("alias");
    if (alias.empty()) continue;
    const auto [entry, inserted] = _entries.try_emplace(alias);
    // A repeat within the same script changes nothing. If script 1 named "en" and script 2 names
    // it too, the entry's script goes from 1 to 2; unloading 2 then removes "en" altogether,
    // although script 1 is still loaded.
    if (inserted || entry->second.script != index) {
      // Another script's definition: the language is built again from this one.
      entry->second.locale.reset();
      entry->second.script = index;
    }
  }
}

bool CLocaleCache::UnloadScript(unsigned index) {
  if (!_scripts.Free(index)) return false;
  EraseScriptEntries(_entries, index);
  return true;
}

bool CLocaleCache::UnloadScript(const char* file) {
  const unsigned index = _scripts.IndexOf(file);
  return index != 0 && UnloadScript(index);
}

void CLocaleCache::Clear() {
  _scripts.Clear();
  _entries.clear();
}

locale_ptr CLocaleCache::GetLocale(const char* name) {
  if (!name || !*name) return nullptr;
  // The map's std::less<> compares the view with the keys directly, so no std::string is built for
  // the search.
  const auto found = _entries.find(std::string_view(name));
  if (found == _entries.end()) return nullptr;

  LocaleEntry& entry = found->second;
  if (!entry.locale) {
    const locale_ptr locale(new (std::nothrow) CLocale());
    if (!locale) core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "entry.locale != NULL");
    // Stored before the read, so that a language which comes out empty also counts as built and is
    // not read again on each call.
    entry.locale = locale;
    // A script that no longer reads leaves the language empty.
    LanguageTables tables;
    ScriptReader reader(*_xml.ptr, true);
    // ReadLanguage may run for several documents here; all runs add to the same locale and tables.
    reader.ReadFile(_scripts.GetName(entry.script), [this, &found, &locale, &tables](const CXmlFile& script) {
      ReadLanguage(script, found->first, *locale, tables);
    });
    // Handed over once, after the last document, because any of them may still add styles or
    // strings.
    locale->styles.Assign(std::move(tables.styles));
    locale->strings.Assign(std::move(tables.strings));
  }
  return entry.locale;
}

// Null when no script has given a default name, or when no entry has that name.
locale_ptr CLocaleCache::GetDefaultLocale() { return GetLocale(_default_locale.c_str()); }

void CLocaleCache::ReadLanguage(const CXmlFile& document, const std::string& name, CLocale& locale,
                                LanguageTables& tables) {
  const CXmlNodeList languages = document.GetNodes("//ResourceScript/Locale");
  for (unsigned i = 0; i < languages.GetCount(); ++i) {
    const CXmlNode language = languages.GetNode(i);
    if (language.GetAttribute("alias") != name) continue;

    ReadFonts(language, name, locale);

    const CXmlNode default_style = language.GetNode("Styles/Default");
    // Must come before the styles below, which inherit from it. Each matching element sets it
    // anew, so a style inherits the default of its own element, while the locale ends up with the
    // default of the last element read.
    locale.default_style = default_style.IsValid() ? ReadStyle(default_style, LabelStyle()) : LabelStyle();

    // The first definition of an alias wins, across elements and includes alike: the
    // tables keep the first of each alias when they are built.
    const CXmlNodeList styles = language.GetNodes("Styles/Style");
    for (unsigned s = 0; s < styles.GetCount(); ++s) {
      const CXmlNode style = styles.GetNode(s);
      std::string alias = style.GetAttribute("alias");
      // The set takes a copy, so alias can still be moved into the table. A repeated alias is
      // dropped before ReadStyle and so asks for no render state.
      if (tables.style_aliases.insert(alias).second)
        tables.styles.emplace_back(std::move(alias), ReadStyle(style, locale.default_style));
    }

    const CXmlNode default_text = language.GetNode("Strings/Default");
    locale.default_text = default_text.IsValid() ? default_text.GetText() : std::string();

    const CXmlNodeList strings = language.GetNodes("Strings/String");
    for (unsigned s = 0; s < strings.GetCount(); ++s) {
      const CXmlNode string = strings.GetNode(s);
      std::string alias = string.GetAttribute("alias");
      if (tables.string_aliases.insert(alias).second)
        tables.strings.emplace_back(std::move(alias),
                                    LocaleString{string.GetText(), string.GetAttributeVec2("offset", core::vec2())});
    }
  }
}

void CLocaleCache::ReadFonts(const CXmlNode& language, const std::string& name, CLocale& locale) {
  const CXmlNodeList fonts = language.GetNodes("Fonts/Font");
  for (unsigned i = 0; i < fonts.GetCount(); ++i) {
    const CXmlNode font = fonts.GetNode(i);
    // A missing index reads as -1 and is skipped without a warning, as is any negative one.
    const int index = font.GetAttributeInt("index", -1);
    if (index < 0) continue;
    if (index > kMaxFontIndex) {
      log::Warning("Locale '%s': font index %d is above %d; font ignored.", name.c_str(), index, kMaxFontIndex);
      continue;
    }
    const FontData& data = _fonts->GetFont(font.GetAttribute("alias"));
    const auto slot = static_cast<size_t>(index);
    // Grows only as far as needed: index 3 in an empty list makes four slots, and 0 to 2 stay
    // without a texture until another element fills them.
    if (locale.fonts.size() <= slot) locale.fonts.resize(slot + 1);
    // The first usable font given to a number keeps it.
    if (!locale.fonts[slot].texture) locale.fonts[slot] = data;
  }
}

LabelStyle CLocaleCache::ReadStyle(const CXmlNode& node, const LabelStyle& inherited) {
  // Attributes that are absent keep the inherited value: under a default of height 20, a style
  // that sets only color is still 20 high.
  LabelStyle style = inherited;
  style.font = node.GetAttributeInt("font", inherited.font);
  style.height = node.GetAttributeFloat("height", inherited.height);
  style.color = node.GetAttributeHex("color", inherited.color);
  style.z_order = node.GetAttributeFloat("z_order", inherited.z_order);
  style.tracking = node.GetAttributeFloat("tracking", inherited.tracking);
  style.spacing = node.GetAttributeFloat("spacing", inherited.spacing);
  style.h_align = ParseAlignment(node.GetAttribute("h_align"), inherited.h_align);
  style.v_align = ParseAlignment(node.GetAttribute("v_align"), inherited.v_align);
  style.shadow = node.GetAttributeBool("shadow", inherited.shadow);
  style.shadow_color = node.GetAttributeHex("shadow_color", inherited.shadow_color);
  style.shadow_offset = node.GetAttributeVec2("shadow_offset", inherited.shadow_offset);
  // Never inherited: a style without its own render state draws with the default set.
  const std::string render_state = node.GetAttribute("render_state");
  style.render_state = render_state.empty() ? 1 : _render_states->GetRenderState(render_state);
  return style;
}

}  // namespace zant::resources_impl
