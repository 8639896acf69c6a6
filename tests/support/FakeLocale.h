// A locale holding what a test gives it: fonts by index, strings with offsets, and a
// count of string lookups.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "systems/ILocale.h"

namespace zant::test {

// Answers font, style and string queries from public containers the test fills. Lookups have
// fallbacks: an index out of range gives the empty font, and an unknown alias gives the default
// text and a default-constructed offset. The references returned point into this object, so they
// must not outlive it or the entry they came from.
class FakeLocale : public ILocale {
public:
  struct Entry {
    std::string text;
    core::vec2 offset;
  };

  void SetLocale(const locale_ptr&) override {}
  const FontData& GetFont(int index) const override {
    // With two fonts, 0 and 1 are found, while -1 and 2 fall back.
    return index >= 0 && index < static_cast<int>(fonts.size()) ? fonts[index] : empty_font;
  }
  const LabelStyle& GetStyle(const std::string&) const override { return default_style; }
  const std::string& GetString(const std::string& alias) const override {
    // Counts misses as well as hits; mutable because the query is const.
    ++string_lookups;
    const auto found = strings.find(alias);
    return found == strings.end() ? default_text : found->second.text;
  }
  core::vec2 GetStringOffset(const std::string& alias) const override {
    const auto found = strings.find(alias);
    return found == strings.end() ? core::vec2() : found->second.offset;
  }
  const LabelStyle& GetDefaultStyle() const override { return default_style; }
  void Reserved6(int) override {}

  std::vector<FontData> fonts;
  FontData empty_font;
  LabelStyle default_style;
  std::string default_text = "?";
  std::map<std::string, Entry> strings;
  mutable int string_lookups = 0;
};

}  // namespace zant::test
