// The languages of the locale scripts. Loading a script reads only the language names;
// the first GetLocale of a name builds its CLocale (fonts, styles, strings) from the
// script that named it, and keeps it until the name is redefined, unloaded or cleared.
#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/singleton_ptr.h"
#include "resources/IFontCache.h"
#include "resources/ILocaleCache.h"
#include "resources/IRenderStateCache.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CScriptList.h"
#include "resources/caches/impl/LocaleEntry.h"

namespace zant::resources_impl {

class CLocaleCache final : public ILocaleCache {
public:
  // Font numbers above this are typing errors, not languages with that many fonts.
  static constexpr int kMaxFontIndex = 255;

  CLocaleCache(const char* script, core::singleton_ptr<IXmlCache> xml,
               core::singleton_ptr<IRenderStateCache> render_states, core::singleton_ptr<IFontCache> fonts);
  ~CLocaleCache() override;

  unsigned LoadScript(const char* file) override;
  bool UnloadScript(unsigned index) override;
  bool UnloadScript(const char* file) override;
  void Clear() override;
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  locale_ptr GetLocale(const char* name) override;
  locale_ptr GetDefaultLocale() override;
  using ILocaleCache::GetLocale;

  const std::string& GetDefaultLocaleName() const { return _default_locale; }

private:
  void ReadNames(const CXmlFile& document, unsigned index);
  // A language's styles and strings in reading order while its scripts are read.
  struct LanguageTables {
    std::vector<std::pair<std::string, LabelStyle>> styles;
    std::vector<std::pair<std::string, LocaleString>> strings;
    std::unordered_set<std::string> style_aliases, string_aliases;  // those read already
  };

  void ReadLanguage(const CXmlFile& document, const std::string& name, CLocale& locale, LanguageTables& tables);
  void ReadFonts(const CXmlNode& language, const std::string& name, CLocale& locale);
  LabelStyle ReadStyle(const CXmlNode& node, const LabelStyle& inherited);

  CScriptList _scripts;
  std::map<std::string, LocaleEntry, std::less<>> _entries;
  std::string _default_locale;
  core::singleton_ptr<IXmlCache> _xml;
  core::singleton_ptr<IRenderStateCache> _render_states;
  core::singleton_ptr<IFontCache> _fonts;
};

}  // namespace zant::resources_impl
