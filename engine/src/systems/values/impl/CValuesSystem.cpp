/*
 * Keeps the game's values by name in a map that owns them and hands out raw pointers to them. A
 * value is created once under its name and stays until the system is destroyed, so the pointers
 * hold until then. Lookups differ in how they treat an unknown name: GetValue takes it as fatal,
 * FindValue answers null and GetString answers the caller's default.
 */
#include "systems/values/impl/CValuesSystem.h"

#include <new>
#include <utility>

#include "core/failure.h"
#include "core/format.h"
#include "kernel/SafeLog.h"

namespace zant::engine_impl {

CValuesSystem::CValuesSystem() { log::Trace("Values system creating..."); }

CValuesSystem::~CValuesSystem() {
  log::Trace("Values system destroying...");
  // Pointers handed out earlier dangle from here on.
  _values.clear();
}

bool CValuesSystem::CreateValue(const std::string& name, const core::variant& value) {
  // With no update callback the value changes only through its setters.
  return CreateValue(name, nullptr, value, core::variant(0), core::variant(0));
}

bool CValuesSystem::CreateValue(const std::string& name, const game_value_callback& update, const core::variant& value,
                                const core::variant& min, const core::variant& max) {
  // A taken name is refused, not replaced, because callers may hold pointers to the existing
  // value.
  if (name.empty() || _values.count(name) != 0) return false;
  std::unique_ptr<CGameValue> created(new (std::nothrow) CGameValue(name, update, value, min, max));
  if (!created) return false;
  _values.emplace(name, std::move(created));
  return true;
}

CGameValue* CValuesSystem::GetValue(const std::string& name) {
  CGameValue* found = FindValue(name);
  if (!found) ZANT_CRASH(core::FormatString("Try to obtain uncreated game value %s.", name.c_str()));
  return found;
}

CGameValue* CValuesSystem::FindValue(const std::string& name) {
  const auto found = _values.find(name);
  return found == _values.end() ? nullptr : found->second.get();
}

std::string CValuesSystem::GetString(const std::string& name, const std::string& def) {
  const CGameValue* found = FindValue(name);
  // The default serves only an unknown name; an existing value's text is returned whatever it is.
  return found ? found->GetValueVariant().ToString() : def;
}

core::singleton_ptr<IValues> CValuesSystem::GetValues() { return {this, AliveFlag()}; }

core::singleton_ptr<IValuesProvider> CreateValuesSystem() {
  return core::singleton<CValuesSystem>::Create<IValuesProvider>();
}

}  // namespace zant::engine_impl
