// A process locale with a decimal comma, for the tests that pin numbers to the "C"
// locale whatever the process set.
#pragma once

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace zant::test {

// Switches the process to a locale with a decimal comma for the test's lifetime.
// A process locale whose decimal point is a comma: an installed one, else one compiled
// with localedef into a temporary folder that LOCPATH points at.
class CommaLocale {
public:
  CommaLocale() {
    if (Try()) return;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (_compiled / "de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) > 1) return;  // 1 only warns
    _locpath.emplace("LOCPATH", _compiled.Path().c_str());
    Try();
  }
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool Active() const { return _active; }

private:
  bool Try() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return _active = true;
    }
    std::setlocale(LC_ALL, "C");
    return false;
  }

  test::TempFolder _compiled;
  std::optional<test::ScopedEnv> _locpath;
  bool _active = false;
};

}  // namespace zant::test
