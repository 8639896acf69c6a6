// The game's named values (engine::values). The system owns every value until it is
// destroyed; there is no removal. Main thread only.
#pragma once

#include <string>

#include "core/variant.h"
#include "systems/CGameValue.h"

namespace zant {

class IValues {
public:
  // A value without a callback whose minimum and maximum are int 0.
  virtual bool CreateValue(const std::string& name, const core::variant& value) = 0;
  // False, changing nothing, for an empty name, a name that exists or a failed allocation.
  virtual bool CreateValue(const std::string& name, const game_value_callback& update, const core::variant& value,
                           const core::variant& min, const core::variant& max) = 0;
  // A name never created is a fatal failure.
  virtual CGameValue* GetValue(const std::string& name) = 0;
  // Null for a name never created.
  virtual CGameValue* FindValue(const std::string& name) = 0;
  // The value's text ("%d" of an int, "%f" of a float, the text itself), or def when no
  // value has the name. Does not refresh the value.
  virtual std::string GetString(const std::string& name, const std::string& def) = 0;

  virtual ~IValues() = default;
};

}  // namespace zant
