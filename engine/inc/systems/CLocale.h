// One language: its numbered fonts, text styles and strings. Filled by the locale cache;
// the lookups never fail: a missing font, style or string is logged and a default answered.
#pragma once

#include <string>
#include <vector>

#include "core/referrable.h"
#include "core/vec2.h"
#include "objects/FontData.h"
#include "objects/LabelStyle.h"
#include "systems/LocaleTable.h"

namespace zant {

struct LocaleString {
  std::string text;
  core::vec2 offset;
};

class CLocale : public core::IReferrable, public core::referrable {
public:
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  // The table entry; otherwise "Error: font id %d not found!" and entry 0, or the empty
  // font when the table is empty. The index is compared as unsigned.
  const FontData& GetFont(int index) const;
  // Otherwise "Style with alias '%s' not found." and the default style.
  const LabelStyle& GetStyle(const std::string& alias) const;
  // Otherwise "String with alias '%s' not found." and the default text.
  const std::string& GetString(const std::string& alias) const;
  // Otherwise the same line and (0, 0).
  core::vec2 GetStringOffset(const std::string& alias) const;
  const LabelStyle& GetDefaultStyle() const { return default_style; }

  FontData empty_font;  // answered while the font table is empty
  std::string default_text;
  LabelStyle default_style;
  std::vector<FontData> fonts;
  LocaleTable<LabelStyle> styles;
  LocaleTable<LocaleString> strings;
};

using locale_ptr = core::ref_ptr<CLocale>;

}  // namespace zant
