// Sets (or, with null, unsets) one environment variable for the object's lifetime.
#pragma once

#include <optional>
#include <string>

namespace zant::test {

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string _name;
  std::optional<std::string> _previous;
};

}  // namespace zant::test
