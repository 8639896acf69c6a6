#include "systems/locale/impl/CLocaleSystem.h"

#include <new>

#include "core/failure.h"
#include "kernel/SafeLog.h"

namespace zant::engine_impl {

CLocaleSystem::CLocaleSystem() : _locale(new (std::nothrow) CLocale()) {
  if (!_locale) core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "_locale != NULL");
  log::Trace("Locale system creating...");
}

CLocaleSystem::~CLocaleSystem() { log::Trace("Locale system destroying..."); }

void CLocaleSystem::SetLocale(const locale_ptr& locale) {
  // The new reference is taken before the old one goes, so setting the current
  // language again (or passing our own pointer) cannot free it.
  locale_ptr next = locale;
  if (!next) {
    next = new (std::nothrow) CLocale();
    if (!next) core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "locale != NULL");
  }
  _locale.swap(next);
}

core::singleton_ptr<ILocale> CLocaleSystem::GetLocale() { return {this, AliveFlag()}; }

core::singleton_ptr<ILocaleProvider> CreateLocaleSystem() {
  return core::singleton<CLocaleSystem>::Create<ILocaleProvider>();
}

}  // namespace zant::engine_impl
