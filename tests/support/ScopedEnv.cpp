/*
 * Saves a variable's old state, changes it, and puts it back on destruction, so nested changes to
 * one name must end in reverse order.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace zant::test {

ScopedEnv::ScopedEnv(const char* name, const char* value) : _name(name) {
  if (const char* previous = std::getenv(name)) _previous = previous;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (_previous) {
    setenv(_name.c_str(), _previous->c_str(), 1);
  } else {
    unsetenv(_name.c_str());
  }
}

}  // namespace zant::test
