/*
 * Looks up a language's fonts by number, and its styles, strings and string offsets by alias. A
 * miss logs a warning and returns a fallback, so callers get a default value instead of an error.
 */
#include "systems/CLocale.h"

#include "kernel/SafeLog.h"

namespace zant {

const FontData& CLocale::GetFont(int index) const {
  // Unsigned, so a negative number is simply not in the table.
  const auto slot = static_cast<unsigned>(index);
  if (slot < fonts.size()) return fonts[slot];
  log::Warning("Error: font id %d not found!", index);
  // With three fonts, both -1 and 3 end here and get the first one; empty_font serves only an
  // empty table.
  return fonts.empty() ? empty_font : fonts.front();
}

const LabelStyle& CLocale::GetStyle(const std::string& alias) const {
  const auto found = styles.find(alias);
  if (found != styles.end()) return found->second;
  log::Warning("Style with alias '%s' not found.", alias.c_str());
  return default_style;
}

const std::string& CLocale::GetString(const std::string& alias) const {
  const auto found = strings.find(alias);
  if (found != strings.end()) return found->second.text;
  log::Warning("String with alias '%s' not found.", alias.c_str());
  return default_text;
}

core::vec2 CLocale::GetStringOffset(const std::string& alias) const {
  const auto found = strings.find(alias);
  if (found != strings.end()) return found->second.offset;
  log::Warning("String with alias '%s' not found.", alias.c_str());
  return core::vec2(0.0f, 0.0f);
}

}  // namespace zant
