// The locale system: holds the current language and answers its lookups. Never without
// a language: it starts with an empty one, and setting null makes a new empty one.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/CLocale.h"
#include "systems/ILocale.h"
#include "systems/locale/ILocaleProvider.h"

namespace zant::engine_impl {

class CLocaleSystem : public ILocale,
                      public core::singleton_provider<CLocaleSystem, ILocaleProvider>,
                      public core::singleton<CLocaleSystem> {
public:
  CLocaleSystem();
  ~CLocaleSystem() override;

  // ILocale
  void SetLocale(const locale_ptr& locale) override;
  const FontData& GetFont(int index) const override { return _locale->GetFont(index); }
  const LabelStyle& GetStyle(const std::string& alias) const override { return _locale->GetStyle(alias); }
  const std::string& GetString(const std::string& alias) const override { return _locale->GetString(alias); }
  core::vec2 GetStringOffset(const std::string& alias) const override { return _locale->GetStringOffset(alias); }
  const LabelStyle& GetDefaultStyle() const override { return _locale->GetDefaultStyle(); }
  void Reserved6(int) override {}

  // ILocaleProvider
  core::singleton_ptr<ILocale> GetLocale() override;

  const locale_ptr& GetCurrentLocale() const { return _locale; }

private:
  locale_ptr _locale;
};

// Creates the locale system singleton; the empty value when no object could be made.
core::singleton_ptr<ILocaleProvider> CreateLocaleSystem();

}  // namespace zant::engine_impl
