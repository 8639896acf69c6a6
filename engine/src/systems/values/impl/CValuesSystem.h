// The values system: the game's named values, owned until the system is destroyed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/values/IValuesProvider.h"

namespace zant::engine_impl {

class CValuesSystem : public IValues,
                      public core::singleton_provider<CValuesSystem, IValuesProvider>,
                      public core::singleton<CValuesSystem> {
public:
  CValuesSystem();
  ~CValuesSystem() override;

  // IValues
  bool CreateValue(const std::string& name, const core::variant& value) override;
  bool CreateValue(const std::string& name, const game_value_callback& update, const core::variant& value,
                   const core::variant& min, const core::variant& max) override;
  CGameValue* GetValue(const std::string& name) override;
  CGameValue* FindValue(const std::string& name) override;
  std::string GetString(const std::string& name, const std::string& def) override;

  // IValuesProvider
  core::singleton_ptr<IValues> GetValues() override;

private:
  std::map<std::string, std::unique_ptr<CGameValue>> _values;
};

// Creates the values system singleton; the empty value when no object could be made.
core::singleton_ptr<IValuesProvider> CreateValuesSystem();

}  // namespace zant::engine_impl
